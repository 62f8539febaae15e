// A small strict JSON reader for the map files editors export: objects, arrays, strings, numbers,
// true, false and null, exactly as the JSON standard writes them; anything else is refused with
// the line it stands on.
#pragma once

#include <string>
#include <vector>

struct JsonValue {
    enum Kind { NUL, BOOLEAN, NUMBER, STRING, ARRAY, OBJECT } kind = NUL;
    bool boolean = false;
    double number = 0;
    std::string string;
    std::vector<JsonValue> items;    // an array's, or an object's values
    std::vector<std::string> keys;   // an object's keys, one for each of its values, in file order
    int line = 0;

    // An object's member `key`, or null.
    const JsonValue *Member(const std::string &key) const;
};

// Parses `text` into `root`. False with "SOURCE: line N: what is wrong" in `error`.
bool JSON_Parse(const std::string &text, const std::string &source, JsonValue &root, std::string &error);
