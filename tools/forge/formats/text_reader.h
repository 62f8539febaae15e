// What the strict readers of the map editors' text formats (XML, JSON) share: the text, where the
// reader stands in it, and the first fault, said with the file and the line.
#pragma once

#include <cstddef>
#include <string>

struct FgTextReader {
    const std::string &text;
    const std::string &source;
    std::string &error;
    size_t at = 0;
    int line = 1;

    // Keeps the first fault only: what follows it is its consequence.
    bool Fail(const std::string &message)
    {
        if (error.empty())
            error = source + ": line " + std::to_string(line) + ": " + message;
        return false;
    }
    bool End() const { return at >= text.size(); }
    char Peek() const { return End() ? '\0' : text[at]; }
};
