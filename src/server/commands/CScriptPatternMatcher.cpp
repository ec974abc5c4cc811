/*
 * Compiles a text pattern into a graph of linked elements and matches whole texts against it,
 * ignoring case, by walking the graph with backtracking. Compile builds the graph from a stack of
 * open lists, one per unclosed group plus the outermost. Match starts at m_first and succeeds on
 * reaching the end of the pattern with all the text used, so it finds nothing until a Compile has
 * succeeded. It keeps its progress in the elements themselves, so one matcher can run only one
 * match at a time.
 */
#include "server/commands/CScriptPatternMatcher.h"

#include <string>

namespace {

// These characters have a meaning of their own in a pattern; a run of any others forms one
// literal.
bool EndsLiteral(char c)
{
    return c == '(' || c == ')' || c == '*' || c == '|';
}

// Expects lower-case text, which Match provides; that is why a letter is tested only against a to
// z.
bool InClass(std::int32_t kind, char c)
{
    switch (kind) {
    case CScriptPatternElement::kSpace:
        return c == ' ';
    case CScriptPatternElement::kPunctuation:
        return c == '!' || c == '.' || c == '?';
    case CScriptPatternElement::kLetter:
        return c >= 'a' && c <= 'z';
    case CScriptPatternElement::kDigit:
        return c >= '0' && c <= '9';
    default:
        return false;
    }
}

// The element kind of "*" followed by the character; -1 for none.
std::int32_t ClassKind(char c)
{
    switch (c) {
    case '*':
        return CScriptPatternElement::kAnyString;
    case 'a':
        return CScriptPatternElement::kLetter;
    case 'n':
        return CScriptPatternElement::kDigit;
    case 'p':
        return CScriptPatternElement::kPunctuation;
    case 'w':
        return CScriptPatternElement::kSpace;
    default:
        return -1;
    }
}

} // namespace

CScriptPatternMatcher::CScriptPatternMatcher() = default;
CScriptPatternMatcher::~CScriptPatternMatcher() = default;

// Each element has its own unique_ptr, so the raw pointers in lists and links stay valid while
// m_elements grows, until Clear frees them.
CScriptPatternElement* CScriptPatternMatcher::NewElement(std::int32_t kind)
{
    m_elements.push_back(std::make_unique<CScriptPatternElement>());
    m_elements.back()->kind = kind;
    return m_elements.back().get();
}

// Inserts at insertAt rather than at the end, because after a bar the list closes with an
// alternation end that must stay last.
void CScriptPatternMatcher::Insert(OpenList& list, CScriptPatternElement* element)
{
    list.elements.insert(list.elements.begin() + static_cast<std::ptrdiff_t>(list.insertAt), element);
    ++list.insertAt;
}

// Leaves the last element's next alone. For a stored alternative that is the alternation end,
// which is linked later through the open list it also belongs to.
void CScriptPatternMatcher::Link(const ElementList& elements)
{
    for (std::size_t i = 0; i + 1 < elements.size(); ++i) {
        elements[i]->next = elements[i + 1];
    }
}

void CScriptPatternMatcher::StartAlternative(OpenList& list)
{
    // Everything read so far, closed by a new alternation end, becomes the
    // stored alternative; what follows is read between the alternation and
    // that end, and both continue after it.
    CScriptPatternElement* const end = NewElement(CScriptPatternElement::kAlternationEnd);
    list.elements.push_back(end);
    Link(list.elements);
    CScriptPatternElement* const alternation = NewElement(CScriptPatternElement::kAlternation);
    // For "a|b|c" the second bar stores the whole first alternation as the alternative of the
    // second, so Match tries c, then b, then a.
    alternation->alternative = list.elements.front();
    list.elements = {alternation, end};
    list.insertAt = 1;
}

void CScriptPatternMatcher::Clear()
{
    m_first = nullptr;
    m_elements.clear();
}

// Returns 0 when a new graph was built, 1 when the same pattern is already compiled and kept, or
// an error code. The caller's string is lowered in place.
std::int32_t CScriptPatternMatcher::Compile(CExoText& pattern)
{
    pattern = pattern.ToLower();
    // Comparing the text alone would not do: m_pattern is empty after a failure, yet an empty
    // pattern is valid and matches only an empty text.
    if (m_first != nullptr && pattern == m_pattern) {
        return 1;
    }
    Clear();
    // A failed compile forgets the last pattern too, so that compiling it
    // again really compiles it.
    m_pattern = CExoText();

    const std::string text(pattern.GetChars(), static_cast<std::size_t>(pattern.Length()));
    std::vector<OpenList> lists(1);
    std::string literal;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        OpenList& current = lists.back();
        if (c == '(') {
            lists.emplace_back();
        } else if (c == ')') {
            if (lists.size() == 1) {
                Clear();
                return kUnopenedGroup;
            }
            // Moved out first, because pop_back destroys the list that current refers to. The
            // elements join the enclosing list in order and are linked along with it.
            const ElementList closed = std::move(current.elements);
            lists.pop_back();
            for (CScriptPatternElement* element : closed) {
                Insert(lists.back(), element);
            }
        } else if (c == '|') {
            if (current.elements.empty()) {
                Clear();
                return kBarAtListStart;
            }
            StartAlternative(current);
        } else if (c == '*') {
            if (i + 1 == text.size()) {
                Clear();
                return kAsteriskAtEnd;
            }
            const std::int32_t kind = ClassKind(text[i + 1]);
            if (kind < 0) {
                Clear();
                return kUnknownClass;
            }
            Insert(current, NewElement(kind));
            ++i;
        } else {
            literal += c;
            // Looks one character ahead, so "ab*n" gives a single literal "ab" and then a digit
            // class.
            if (i + 1 == text.size() || EndsLiteral(text[i + 1])) {
                CScriptPatternElement* const element = NewElement(CScriptPatternElement::kLiteral);
                element->literal = CExoText(literal.c_str());
                literal.clear();
                Insert(current, element);
            }
        }
    }
    if (lists.size() != 1) {
        Clear();
        return kUnclosedGroup;
    }
    lists.front().elements.push_back(NewElement(CScriptPatternElement::kEndOfPattern));
    Link(lists.front().elements);
    m_first = lists.front().elements.front();
    m_pattern = pattern;
    return 0;
}

std::int32_t CScriptPatternMatcher::Match(const CExoText& text, std::int32_t collect)
{
    if (m_first == nullptr) {
        return 0;
    }
    const std::string lower = text.ToLower().GetChars();
    const auto length = static_cast<std::int32_t>(lower.size());
    const auto at = [&](std::int32_t position) {
        // Past the end this gives '\0', so a literal that overruns the text mismatches instead of
        // reading out of range.
        return position < length ? lower[static_cast<std::size_t>(position)] : '\0';
    };

    std::vector<CScriptPatternElement*> path;
    path.reserve(16);
    std::int32_t p = 0;
    CScriptPatternElement* element = m_first;
    bool forward = true;
    bool matched = false;
    bool failed = false;
    // Takes elements off the path up to and including the last one that can
    // take something else, and enters it again from where it ended.
    const auto backtrack = [&] {
        while (!path.empty()) {
            CScriptPatternElement* const top = path.back();
            path.pop_back();
            // A literal can match in only one way, so it is dropped and the search goes further
            // back.
            if (top->kind != CScriptPatternElement::kLiteral) {
                p = top->position;
                element = top;
                forward = false;
                return;
            }
        }
        failed = true;
    };
    const auto advance = [&] {
        // This is where the element's share of the text ends: backtrack resumes from it and the
        // pieces are cut at it.
        element->position = p;
        path.push_back(element);
        element = element->next;
        forward = true;
    };

    while (!matched && !failed) {
        if (forward) {
            // Entering forward starts the count afresh. After a backtrack it runs on, which tells
            // the cases below which attempt this is.
            element->visits = 0;
        }
        ++element->visits;
        switch (element->kind) {
        case CScriptPatternElement::kLiteral: {
            const std::int32_t literalLength = element->literal.Length();
            bool equal = true;
            for (std::int32_t i = 0; i < literalLength && equal; ++i) {
                equal = at(p + i) == element->literal.GetChar(i);
            }
            if (equal) {
                p += literalLength;
                advance();
            } else {
                backtrack();
            }
            break;
        }
        case CScriptPatternElement::kAnyString:
            // The first visit takes nothing and each return one character more, so the shortest
            // string is tried first. "**lo" on "hello" tries "", "h", "he" and "hel", after which
            // "lo" fits at position 3.
            if (element->visits > 1) {
                if (p == length) {
                    failed = true;
                    break;
                }
                ++p;
            }
            advance();
            break;
        // A class takes one character on the first visit and one more on each return: "*n" on "12"
        // takes "1", then "12".
        case CScriptPatternElement::kSpace:
        case CScriptPatternElement::kPunctuation:
        case CScriptPatternElement::kLetter:
        case CScriptPatternElement::kDigit:
            if (p == length) {
                failed = true;
            } else if (InClass(element->kind, at(p))) {
                ++p;
                advance();
            } else {
                backtrack();
            }
            break;
        case CScriptPatternElement::kAlternation:
            // Here position is the start, so both branches begin at the same place. Visit 1 takes
            // what follows the bar, visit 2 what precedes it, and a third gives up.
            element->position = p;
            if (element->visits <= 2) {
                path.push_back(element);
                element = element->visits == 1 ? element->next : element->alternative;
                forward = true;
            } else {
                backtrack();
            }
            break;
        case CScriptPatternElement::kAlternationEnd:
            element = element->next;
            forward = true;
            break;
        default:
            // Reaching the end with text left over is no match; an earlier element has to take
            // more.
            if (p == length) {
                matched = true;
            } else {
                backtrack();
            }
            break;
        }
    }

    // The pieces are the whole text, then the part each path element took, in the caller's
    // original case: "(a|b)*n" on "A12" gives "A12", "A", "12". Without a match the old pieces
    // stay.
    if (matched && collect == 1) {
        m_pieces.clear();
        m_pieces.push_back(text);
        std::int32_t from = 0;
        for (const CScriptPatternElement* taken : path) {
            // An alternation takes no text itself; the elements of the chosen branch are on the
            // path with their own pieces.
            if (taken->kind == CScriptPatternElement::kAlternation) {
                continue;
            }
            m_pieces.push_back(text.Mid(from, taken->position - from));
            from = taken->position;
        }
    }
    for (const auto& each : m_elements) {
        each->visits = 0;
    }
    return matched ? 1 : 0;
}
