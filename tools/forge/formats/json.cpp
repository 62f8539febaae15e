// The strict JSON reader (see json.h): one call per value, to a bounded depth.
#include "formats/json.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "bytes.h"
#include "formats/text_reader.h"

namespace {

// A recursive-descent parser over one text cursor. JSON_Parse makes a Reader, and Value looks at
// the next character and hands over to String, Number or Word, or calls itself for an array's
// items and an object's values. They share the cursor `at`, and SkipSpace keeps `line` in step
// with it, so a value can record the line it starts on. A failure is returned straight up through
// the callers, so the first fault ends the parse.
constexpr int MAX_DEPTH = 64;

struct Reader : FgTextReader {
    // Counting newlines here is enough to keep `line` right: String refuses raw control
    // characters, and neither Number nor Word can step over a newline.
    void SkipSpace()
    {
        while (!End() && strchr(" \t\r\n", text[at])) {
            line += text[at] == '\n';
            at++;
        }
    }
    bool Word(const char *word)
    {
        // Compares just the word's own length, so in `[nullx]` the word passes and the x is
        // refused by the array, which wants a ',' or ']' next.
        if (text.compare(at, strlen(word), word) != 0)
            return Fail("a value was expected here");
        at += strlen(word);
        return true;
    }

    bool Hex4(uint32_t &c)
    {
        // Checked once up front, so the four reads below stay inside the text.
        if (at + 4 > text.size())
            return Fail("a \\u escape needs four hex digits");
        c = 0;
        for (int i = 0; i < 4; i++) {
            const char d = text[at++];
            const int v = FG_HexDigit(d);
            if (v < 0)
                return Fail("a \\u escape needs four hex digits");
            // Each digit shifts the earlier ones up by four bits: 00e9 gives 0, 0, 14, then 14 *
            // 16 + 9 = 233.
            c = c * 16 + (uint32_t)v;
        }
        return true;
    }

    // Expects `at` on the opening quote, which both callers have checked, and appends to `out`, so
    // `out` must come in empty.
    bool String(std::string &out)
    {
        at++;   // '"'
        for (;;) {
            if (End())
                return Fail("a string is never closed");
            const char c = text[at++];
            if (c == '"')
                return true;
            // Without the cast, bytes from 0x80 up would be negative where char is signed and the
            // parts of a UTF-8 character would be refused as control characters.
            if ((unsigned char)c < 0x20)
                return Fail("a control character inside a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            const char e = Peek();
            at++;
            // The two strings run in parallel: 'n' is at position 5 of the first, and position 5
            // of the second is the newline. A zero `e` is kept away from strchr, which would match
            // the string's terminator.
            static const char escapes[] = "\"\\/bfnrt", values[] = "\"\\/\b\f\n\r\t";
            if (const char *k = e ? strchr(escapes, e) : nullptr) {
                out += values[k - escapes];
                continue;
            }
            if (e != 'u')
                return Fail(std::string("the escape \\") + e + " is not one JSON has");
            uint32_t u = 0;
            if (!Hex4(u))
                return false;
            if (u >= 0xD800 && u < 0xDC00) {
                uint32_t low = 0;
                if (text.compare(at, 2, "\\u") != 0 || (at += 2, !Hex4(low)) || low < 0xDC00 || low > 0xDFFF)
                    return Fail("a \\u escape of half a character pair");
                u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
            } else if (u >= 0xDC00 && u <= 0xDFFF) {
                return Fail("a \\u escape of half a character pair");
            }
            if (u == 0)
                return Fail("a NUL character inside a string");
            FG_PutUtf8(out, u);
        }
    }

    // Walks the JSON grammar first and gives strtod just the accepted slice, because strtod alone
    // would also take forms such as hex, "inf" or a leading '+'.
    bool Number(double &out)
    {
        const size_t from = at;
        if (Peek() == '-')
            at++;
        // A leading zero stands alone: 012 ends after the 0, and the caller then refuses the 1.
        if (Peek() == '0')
            at++;
        else if (Peek() >= '1' && Peek() <= '9')
            while (Peek() >= '0' && Peek() <= '9')
                at++;
        else
            return Fail("a value was expected here");
        if (Peek() == '.') {
            at++;
            if (!(Peek() >= '0' && Peek() <= '9'))
                return Fail("a number's fraction needs digits");
            while (Peek() >= '0' && Peek() <= '9')
                at++;
        }
        if (Peek() == 'e' || Peek() == 'E') {
            at++;
            if (Peek() == '+' || Peek() == '-')
                at++;
            if (!(Peek() >= '0' && Peek() <= '9'))
                return Fail("a number's exponent needs digits");
            while (Peek() >= '0' && Peek() <= '9')
                at++;
        }
        out = strtod(text.substr(from, at - from).c_str(), nullptr);
        return true;
    }

    bool Value(JsonValue &v, int depth)
    {
        // The root has depth 0, so a value inside 64 arrays still passes and one inside 65 fails.
        // This bounds the recursion and with it the stack used.
        if (depth > MAX_DEPTH)
            return Fail("values nested deeper than " + std::to_string(MAX_DEPTH));
        SkipSpace();
        v.line = line;
        const char c = Peek();
        if (c == '{' || c == '[') {
            const bool object = c == '{';
            const char close = object ? '}' : ']';
            v.kind = object ? JsonValue::OBJECT : JsonValue::ARRAY;
            at++;
            SkipSpace();
            // The one place that accepts an empty container. After a comma the loop demands
            // another key or value, so `[1,]` fails.
            if (Peek() == close) {
                at++;
                return true;
            }
            for (bool more = true; more;) {
                if (object) {
                    SkipSpace();
                    if (Peek() != '"')
                        return Fail("an object's key must be a string");
                    std::string key;
                    if (!String(key))
                        return false;
                    // At this point `keys` and `items` have equal length, which Member relies on.
                    // The key is pushed only after its ':' is seen, directly before its item is
                    // added.
                    if (v.Member(key))
                        return Fail("the key \"" + key + "\" twice in one object");
                    SkipSpace();
                    if (Peek() != ':')
                        return Fail("a ':' must follow the key \"" + key + "\"");
                    at++;
                    v.keys.push_back(key);
                }
                v.items.emplace_back();
                // The reference to the new item stays valid during the call, since the recursion
                // grows that item's own vectors and not `v.items`.
                if (!Value(v.items.back(), depth + 1))
                    return false;
                SkipSpace();
                if (Peek() != ',' && Peek() != close)
                    return Fail(std::string("a ',' or '") + close + "' was expected in the " + (object ? "object" : "array") +
                                " of line " + std::to_string(v.line));
                more = Peek() == ',';
                at++;
            }
            return true;
        }
        if (c == '"') {
            v.kind = JsonValue::STRING;
            return String(v.string);
        }
        if (c == 't' || c == 'f') {
            v.kind = JsonValue::BOOLEAN;
            v.boolean = c == 't';
            return Word(c == 't' ? "true" : "false");
        }
        // `kind` is left alone because a fresh JsonValue already is NUL.
        if (c == 'n')
            return Word("null");
        v.kind = JsonValue::NUMBER;
        return Number(v.number);
    }
};

}  // namespace

// Pairs keys[i] with items[i]. A value that is no object gives null just like a missing key, and
// the pointer returned is good only while `items` is not changed.
const JsonValue *JsonValue::Member(const std::string &key) const
{
    if (kind != OBJECT)
        return nullptr;
    for (size_t i = 0; i < keys.size(); i++)
        if (keys[i] == key)
            return &items[i];
    return nullptr;
}

bool JSON_Parse(const std::string &text, const std::string &source, JsonValue &root, std::string &error)
{
    error.clear();
    Reader r{{text, source, error}};
    // Starting from a fresh value matters, as String and the containers append to what they are
    // given. After a failure `root` holds the part parsed so far.
    root = JsonValue{};
    if (!r.Value(root, 0))
        return false;
    r.SkipSpace();
    if (!r.End())
        return r.Fail("something after the document's value");
    return true;
}
