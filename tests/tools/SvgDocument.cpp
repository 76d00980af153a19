/*
 * Reads XML text in a single forward pass and returns its elements as a flat list, or stops at the
 * first error with a message and a byte offset. ParseXml makes a Reader for the call, and Run
 * looks at the characters at the current position to choose what to read next. Small helpers share
 * that position and move it past what they accept. A stack of open element names checks nesting
 * and gives each element its depth. Text, comments and CDATA are checked and then dropped.
 */
#include "tools/SvgDocument.h"

#include <cctype>

namespace hmtest {

namespace {

// The cast is needed because isalpha is undefined for negative values, which bytes above 127 can
// be. Accepting the colon keeps a prefixed name such as xlink:href in one piece.
bool IsNameStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == ':';
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

// Good for one Run only, as the position is not reset. The text is viewed and not copied, so it
// must outlive the reader.
class Reader {
public:
    explicit Reader(std::string_view text) : m_Text(text) {}

    std::optional<XmlDocument> Run(std::string& error)
    {
        XmlDocument doc;
        // Names of elements still waiting for their end tag, innermost last. Its size before a
        // push is the new element's depth: a rect inside a g inside the svg root gets 2.
        std::vector<std::string> open;
        bool rootSeen = false;
        while (m_Pos < m_Text.size()) {
            // The longer openings are tried before the bare "<", which would otherwise take a
            // comment or an end tag for an element and fail on its name.
            if (Starts("<?")) {
                if (!SkipPast("?>")) {
                    return Fail(error, "unterminated processing instruction");
                }
            } else if (Starts("<!--")) {
                // The search starts after the opening, so its own dashes cannot serve as the end.
                // XML forbids a double dash inside a comment.
                const std::size_t end = m_Text.find("-->", m_Pos + 4);
                if (end == std::string_view::npos ||
                    m_Text.substr(m_Pos + 4, end - m_Pos - 4).find("--") !=
                        std::string_view::npos) {
                    return Fail(error, "bad comment");
                }
                m_Pos = end + 3;
            } else if (Starts("<![CDATA[")) {
                if (open.empty() || !SkipPast("]]>")) {
                    return Fail(error, "bad CDATA section");
                }
            } else if (Starts("<!DOCTYPE")) {
                if (rootSeen || !SkipPast(">")) {
                    return Fail(error, "bad DOCTYPE");
                }
            } else if (Starts("</")) {
                m_Pos += 2;
                const std::string name = Name();
                SkipSpace();
                // The stack is tested for empty before back() is used, which covers an end tag
                // with nothing open.
                if (name.empty() || !Eat('>') || open.empty() || open.back() != name) {
                    return Fail(error, "mismatched end tag </" + name + ">");
                }
                open.pop_back();
            } else if (Starts("<")) {
                ++m_Pos;
                if (open.empty() && rootSeen) {
                    return Fail(error, "a second root element");
                }
                XmlElement element;
                element.name = Name();
                element.depth = static_cast<int>(open.size());
                if (element.name.empty()) {
                    return Fail(error, "bad element name");
                }
                bool closed = false;
                while (true) {
                    // White space is required before an attribute, so a="1"b="2" is refused, but
                    // it is optional before the closing bracket.
                    const bool spaced = SkipSpace();
                    if (Eat('>')) {
                        break;
                    }
                    if (Starts("/>")) {
                        m_Pos += 2;
                        closed = true;
                        break;
                    }
                    const std::string attr = Name();
                    SkipSpace();
                    if (!spaced || attr.empty() || !Eat('=')) {
                        return Fail(error, "bad attribute in <" + element.name + ">");
                    }
                    SkipSpace();
                    const auto value = Quoted();
                    // emplace does not overwrite, so a false second value means the attribute was
                    // already there.
                    if (!value || !element.attributes.emplace(attr, *value).second) {
                        return Fail(error, "bad or repeated attribute '" + attr + "' in <" +
                                               element.name + ">");
                    }
                }
                // Set for a self-closing root too, so that anything but comments, instructions and
                // white space is refused after it.
                rootSeen = true;
                if (!closed) {
                    open.push_back(element.name);
                }
                // Must come after the push above, because the move empties the element's name.
                doc.elements.push_back(std::move(element));
            } else {
                const char c = m_Text[m_Pos];
                if (open.empty() && !std::isspace(static_cast<unsigned char>(c))) {
                    return Fail(error, "text outside the root element");
                }
                // Entity moves the position itself, so only other characters are stepped over
                // below.
                if (c == '&' && !Entity()) {
                    return Fail(error, "bad entity");
                }
                if (c != '&') {
                    ++m_Pos;
                }
            }
        }
        if (!rootSeen || !open.empty()) {
            // An element is pushed only after rootSeen is set, so when rootSeen is true here the
            // stack is not empty and back() is valid.
            return Fail(error, rootSeen ? "unclosed <" + open.back() + ">" : "no root element");
        }
        return doc;
    }

private:
    std::optional<XmlDocument> Fail(std::string& error, const std::string& what)
    {
        // The offset is where reading stopped, often just past the mistake.
        error = what + " at byte " + std::to_string(m_Pos);
        return std::nullopt;
    }
    bool Starts(std::string_view s) const { return m_Text.substr(m_Pos, s.size()) == s; }
    bool Eat(char c)
    {
        if (m_Pos < m_Text.size() && m_Text[m_Pos] == c) {
            ++m_Pos;
            return true;
        }
        return false;
    }
    // On failure the position stays put, so the error points to the start of the unterminated
    // part.
    bool SkipPast(std::string_view s)
    {
        const std::size_t end = m_Text.find(s, m_Pos);
        if (end == std::string_view::npos) {
            return false;
        }
        m_Pos = end + s.size();
        return true;
    }
    bool SkipSpace()
    {
        const std::size_t start = m_Pos;
        while (m_Pos < m_Text.size() && std::isspace(static_cast<unsigned char>(m_Text[m_Pos]))) {
            ++m_Pos;
        }
        return m_Pos > start;
    }
    // An empty result means no name starts here, and nothing has been consumed.
    std::string Name()
    {
        const std::size_t start = m_Pos;
        if (m_Pos < m_Text.size() && IsNameStart(m_Text[m_Pos])) {
            while (m_Pos < m_Text.size() && IsNameChar(m_Text[m_Pos])) {
                ++m_Pos;
            }
        }
        return std::string(m_Text.substr(start, m_Pos - start));
    }
    bool Entity()
    {
        const std::size_t end = m_Text.find(';', m_Pos);
        // The limit keeps a stray "&" from pairing with a semicolon far away in the text.
        if (end == std::string_view::npos || end - m_Pos > 10) {
            return false;
        }
        const std::string_view name = m_Text.substr(m_Pos + 1, end - m_Pos - 1);
        const bool known = name == "amp" || name == "lt" || name == "gt" || name == "quot" ||
                           name == "apos" || (name.size() > 1 && name[0] == '#');
        m_Pos = end + 1;
        return known;
    }
    // Returns the value as written, with entities checked but not decoded: "a &amp; b" stays as it
    // is. The other kind of quote may appear inside.
    std::optional<std::string> Quoted()
    {
        if (m_Pos >= m_Text.size() || (m_Text[m_Pos] != '"' && m_Text[m_Pos] != '\'')) {
            return std::nullopt;
        }
        const char quote = m_Text[m_Pos++];
        std::string value;
        while (m_Pos < m_Text.size() && m_Text[m_Pos] != quote) {
            const char c = m_Text[m_Pos];
            if (c == '<') {
                return std::nullopt;
            }
            if (c == '&') {
                const std::size_t at = m_Pos;
                if (!Entity()) {
                    return std::nullopt;
                }
                value += m_Text.substr(at, m_Pos - at);
                continue;
            }
            value += c;
            ++m_Pos;
        }
        if (!Eat(quote)) {
            return std::nullopt;
        }
        return value;
    }

    std::string_view m_Text;
    std::size_t m_Pos = 0;
};

} // namespace

std::optional<XmlDocument> ParseXml(std::string_view text, std::string& error)
{
    return Reader(text).Run(error);
}

} // namespace hmtest
