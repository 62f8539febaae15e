// The strict XML reader (see xml.h). It walks the text once, keeping the line count, and descends
// one call per element, to a depth far beyond any map's and short of the stack's limit.
#include "formats/xml.h"

#include <cstdint>
#include <cstring>

#include "bytes.h"
#include "formats/text_reader.h"

namespace {

// Builds a tree of XmlNode by recursive descent over a single text. XML_Parse passes a byte order
// mark and a declaration if there are any, then hands the root to Element, which calls itself for
// each child and uses Name, AttributeValue and Characters for the parts. They share the position
// and line held in Reader; a step that fails stores its message through Fail and returns false,
// which its callers pass straight up. XML_Escape works in the other direction and needs no reader.
constexpr int MAX_DEPTH = 64;

struct Reader : FgTextReader {
    // Near the end of the text compare sees a shorter piece, which can't match. `at` may equal the
    // text's size but not exceed it, or compare throws.
    bool Starts(const char *s) const { return text.compare(at, strlen(s), s) == 0; }
    // The line count changes only here, so code that moves `at` directly may do so only over
    // characters known not to be newlines. The caller must have ruled out the end of the text.
    void Advance()
    {
        if (text[at] == '\n')
            line++;
        at++;
    }
    void SkipSpace()
    {
        while (!End() && strchr(" \t\r\n", text[at]))
            Advance();
    }
    static bool NameChar(char c)
    {
        // Bytes from 0x80 up are the parts of UTF-8 sequences; they pass undecoded, so names in
        // other scripts work.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.' || c == ':' || (unsigned char)c >= 0x80;
    }
    bool Name(std::string &name)
    {
        const size_t from = at;
        while (!End() && NameChar(text[at]))
            at++;
        name = text.substr(from, at - from);
        if (name.empty() || (name[0] >= '0' && name[0] <= '9') || name[0] == '-' || name[0] == '.')
            return Fail("a name was expected here");
        return true;
    }

    // An entity or character reference after its '&'.
    bool Reference(std::string &out)
    {
        // The longest useful reference, such as #x10FFFF, is well under 10 characters, so a stray
        // '&' is reported at once instead of being paired with some distant semicolon.
        const size_t semicolon = text.find(';', at);
        if (semicolon == std::string::npos || semicolon - at > 10)
            return Fail("an '&' that starts no entity (write &amp; for the character)");
        const std::string name = text.substr(at, semicolon - at);
        static const struct {
            const char *name;
            char c;
        } named[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto &n : named)
            if (name == n.name) {
                out += n.c;
                at = semicolon + 1;
                return true;
            }
        if (name.size() < 2 || name[0] != '#')
            return Fail("the entity &" + name + "; is not one of XML's own five");
        // Both &#65; and &#x41; give 'A'; the digits start after the '#' or after the 'x'.
        const bool hex = name[1] == 'x';
        const std::string digits = name.substr(hex ? 2 : 1);
        uint32_t c = 0;
        for (char d : digits) {
            const int v = hex ? FG_HexDigit(d) : d >= '0' && d <= '9' ? d - '0' : -1;
            // Testing c before it grows keeps the arithmetic within 32 bits: at most 0x10FFFF * 16
            // + 15. A value that passes the limit with its last digit is caught after the loop.
            if (v < 0 || c > 0x10FFFF)
                return Fail("the character reference &" + name + "; is no number");
            c = c * (hex ? 16 : 10) + (uint32_t)v;
        }
        // Surrogates are halves of UTF-16 pairs and no characters by themselves, so they can't be
        // written as UTF-8.
        if (digits.empty() || c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) ||
            (c < 0x20 && c != '\t' && c != '\n' && c != '\r'))
            return Fail("the character reference &" + name + "; names no character XML allows");
        FG_PutUtf8(out, c);
        at = semicolon + 1;
        return true;
    }

    // Character data up to `stop` ('<' for the text of an element, the quote for an attribute
    // value), entities resolved; in a value, whitespace reads as a space, as XML has it read.
    bool Characters(std::string &out, char stop, bool value)
    {
        // The stop character is left unread, and running out of text also returns true, so callers
        // must test End() themselves.
        while (!End() && text[at] != stop) {
            const char c = text[at];
            if (value && c == '<')
                return Fail("a '<' inside an attribute value (write &lt;)");
            if (c == '&') {
                at++;
                // What a reference yields goes to `out` without being scanned again: &amp;lt;
                // gives the four characters &lt; and an &lt; never ends the text.
                if (!Reference(out))
                    return false;
                continue;
            }
            if ((unsigned char)c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                return Fail("the control character " + std::to_string((unsigned char)c) + " is not allowed in XML");
            // Only whitespace standing literally in the value is turned into a space; a newline
            // written as &#10; was added by Reference and stays.
            out += value && (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
            Advance();
        }
        return true;
    }

    bool AttributeValue(std::string &value)
    {
        // Either quote may open the value, and the other kind may then stand inside it.
        const char quote = Peek();
        if (quote != '"' && quote != '\'')
            return Fail("an attribute's value must stand in quotes");
        at++;
        if (!Characters(value, quote, true))
            return false;
        if (End())
            return Fail("an attribute value is never closed");
        at++;
        return true;
    }

    // What may not stand in the files this reader is for.
    bool Refused()
    {
        // The result reads against the name: true means that nothing refused stands here. The
        // longer openings are tested before "<!", which would match them too and hide their own
        // messages.
        if (Starts("<!--"))
            return Fail("a comment; the forge reads the XML map editors write, which has none");
        if (Starts("<![CDATA["))
            return Fail("a CDATA section; the forge reads character data only as plain text");
        if (Starts("<!"))
            return Fail("a document type or declaration; the forge reads plain elements only");
        if (Starts("<?"))
            return Fail("a processing instruction; only the XML declaration may open the file");
        return true;
    }

    // Expects `at` on the '<' of the start tag and, on success, leaves it just past the element's
    // end.
    bool Element(XmlNode &node, int depth)
    {
        // The bound keeps a deeply nested file from exhausting the call stack. The root has depth
        // 0, so 65 levels pass.
        if (depth > MAX_DEPTH)
            return Fail("elements nested deeper than " + std::to_string(MAX_DEPTH));
        node.line = line;
        at++;   // '<'
        if (!Name(node.name))
            return false;
        for (;;) {
            // If SkipSpace moves nothing, two attributes touch, as in a="1"b="2". The tag's end is
            // tested first because it needs no space before it.
            const size_t before = at;
            SkipSpace();
            if (Starts("/>")) {
                at += 2;
                return true;
            }
            if (Peek() == '>') {
                at++;
                break;
            }
            if (End())
                return Fail("the tag <" + node.name + "> is never closed");
            if (at == before)
                return Fail("a space must stand between the attributes of <" + node.name + ">");
            std::string key, value;
            if (!Name(key))
                return false;
            SkipSpace();
            if (Peek() != '=')
                return Fail("the attribute " + key + " of <" + node.name + "> has no value");
            at++;
            SkipSpace();
            if (!AttributeValue(value))
                return false;
            // This must come before the attribute is added, or the key would find itself.
            if (node.Attribute(key))
                return Fail("<" + node.name + "> has two attributes " + key);
            node.attributes.emplace_back(std::move(key), std::move(value));
        }
        for (;;) {
            // Each round appends to the same string, so <a>x<b/>y</a> leaves "xy" in the text of
            // a.
            if (!Characters(node.text, '<', false))
                return false;
            if (End())
                return Fail("<" + node.name + "> (line " + std::to_string(node.line) + ") is never closed");
            if (Starts("</")) {
                at += 2;
                std::string name;
                if (!Name(name))
                    return false;
                if (name != node.name)
                    return Fail("</" + name + "> closes <" + node.name + "> of line " + std::to_string(node.line));
                SkipSpace();
                if (Peek() != '>')
                    return Fail("the end tag </" + name + "> is not closed with '>'");
                at++;
                return true;
            }
            if (!Refused())
                return false;
            // The reference to the new child stays valid during the call, since the recursion adds
            // only to that child's own vector and not to this one.
            node.children.emplace_back();
            if (!Element(node.children.back(), depth + 1))
                return false;
        }
    }
};

}  // namespace

const std::string *XmlNode::Attribute(const std::string &key) const
{
    // The pointer returned leads into `attributes` and holds only until that vector changes.
    for (const auto &[name, value] : attributes)
        if (name == key)
            return &value;
    return nullptr;
}

bool XML_Parse(const std::string &text, const std::string &source, XmlNode &root, std::string &error)
{
    // Fail keeps a message that is already there, so one left from an earlier call would hide this
    // one's.
    error.clear();
    Reader r{{text, source, error}};
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        r.at = 3;
    if (r.Starts("<?xml")) {
        const size_t end = text.find("?>", r.at);
        if (end == std::string::npos)
            return r.Fail("the XML declaration is never closed");
        // The declaration's content is not examined; stepping through it with Advance keeps the
        // line count right if it spans lines.
        while (r.at < end + 2)
            r.Advance();
    }
    r.SkipSpace();
    if (!r.Refused())
        return false;
    if (r.Peek() != '<')
        return r.Fail(r.End() ? "the file holds no element" : "text before the first element");
    // Failures before this point leave the caller's root untouched; later ones leave it partly
    // filled.
    root = XmlNode{};
    if (!r.Element(root, 0))
        return false;
    r.SkipSpace();
    if (!r.End())
        return r.Fail(r.Starts("<!--") ? "a comment after the document's element" : "something after the document's element");
    return true;
}

std::string XML_Escape(const std::string &text)
{
    std::string out;
    for (char c : text)
        switch (c) {
        // Each input character is replaced once and the output is not looked at again, so the '&'
        // of a new entity is not escaped in turn. Apostrophes pass unchanged, so an attribute
        // value needs double quotes around it.
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    return out;
}
