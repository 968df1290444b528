/*
 * Replaces string.find, match, gmatch and gsub with a matcher that charges its work to the
 * script's budget, and wraps string.rep. Each call fills one sMatch with the subject bounds, the
 * open captures and the uncharged step count. Match recurses into MatchSteps, which walks pattern
 * items in a loop. It recurses only where backtracking may be needed: captures, repetition and the
 * '?' suffix. Steps are added up as the match goes and handed to the budget in batches, with a
 * final Charge before each entry point returns, so the remainder also counts.
 */
#include "engine/core/script/ScriptPatterns.h"

#include "engine/core/script/cScriptBudget.h"

#include <lua.hpp>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string_view>

// The matcher follows Lua 5.1's rules item by item (the same classes, captures, anchors, %b and %f), so every
// pattern a script already uses finds what it found before. Lua errors raised here unwind by longjmp: nothing on
// these frames has a destructor.
namespace script_patterns {

constexpr char kEscape = '%';
// find treats a pattern that contains none of these characters as plain text.
constexpr const char* kSpecials = "^$*+?.([%-";
// This marks a capture that '(' opened and ')' has not closed yet.
constexpr ptrdiff_t kCaptureUnfinished = -1;
// This marks a "()" capture, which yields a position instead of text.
constexpr ptrdiff_t kCapturePosition = -2;
// Steps are handed to the budget in batches, so a short match costs no more than a counter.
constexpr uint64_t kStepsPerCharge = 1u << 14;

// Only captures[0..level) are in use; depth counts nested Match calls, and steps holds the work
// not yet charged.
struct sMatch
{
    const char* subjectBegin;
    const char* subjectEnd;
    lua_State* state;
    cScriptBudget* budget;
    int level;
    int depth;
    uint64_t steps;
    struct
    {
        const char* begin;
        ptrdiff_t length;
    } captures[LUA_MAXCAPTURES];
};

// Hands the steps counted so far to the budget at their instructions' worth (may end the call: never returns then).
void Charge(sMatch& m)
{
    if (m.budget && m.steps > 0)
        m.budget->Charge(m.state, m.steps * kInstructionsPerMatchStep);
    // Without a budget for the state the counted steps are simply dropped; the counter restarts
    // from 0 either way.
    m.steps = 0;
}

void Spend(sMatch& m, size_t steps)
{
    m.steps += steps;
    // With the batch at 1 << 14 = 16384 steps, a match of 100 steps charges nothing here; it is
    // charged once at the end.
    if (m.steps >= kStepsPerCharge)
        Charge(m);
}

void Start(sMatch& m, lua_State* state, const char* subject, size_t length)
{
    m.subjectBegin = subject;
    m.subjectEnd = subject + length;
    m.state = state;
    m.budget = cScriptBudget::Of(state);
    m.level = 0;
    m.depth = 0;
    m.steps = 0;
}

int CheckCapture(sMatch& m, int digit)
{
    // The digit arrives as a character, so '1' becomes index 0. "%2" is accepted only when a
    // second capture was opened and has been closed.
    const int index = digit - '1';
    if (index < 0 || index >= m.level || m.captures[index].length == kCaptureUnfinished)
        return luaL_error(m.state, "invalid capture index");
    return index;
}

int CaptureToClose(sMatch& m)
{
    // Searching from the last opened capture finds the innermost open one, which is the one ')'
    // closes.
    for (int level = m.level - 1; level >= 0; --level)
        if (m.captures[level].length == kCaptureUnfinished)
            return level;
    return luaL_error(m.state, "invalid pattern capture");
}

const char* ClassEnd(sMatch& m, const char* p)
{
    // This returns the end of the single-character class starting at p: "%d" takes two characters,
    // a bracket set runs past its ']', and anything else takes one.
    switch (*p++)
    {
    case kEscape:
        if (*p == '\0')
            luaL_error(m.state, "malformed pattern (ends with '%%')");
        return p + 1;
    case '[':
        if (*p == '^')
            ++p;
        do
        {
            if (*p == '\0')
                luaL_error(m.state, "malformed pattern (missing ']')");
            // The do-while consumes the first character before it looks for ']', so "[]]" is a set
            // holding ']'. An escape skips its next character, so "[%]]" does not end at the
            // escaped ']'.
            if (*(p++) == kEscape && *p != '\0')
                ++p;
        } while (*p != ']');
        return p + 1;
    default:
        return p;
    }
}

bool MatchClass(int c, int cl)
{
    bool result = false;
    // The class letter is matched either way round. An upper-case letter negates the class, so
    // "%D" matches any non-digit. Any other character after '%' matches itself, so "%." matches a
    // dot.
    switch (std::tolower(cl))
    {
    case 'a': result = std::isalpha(c); break;
    case 'c': result = std::iscntrl(c); break;
    case 'd': result = std::isdigit(c); break;
    case 'l': result = std::islower(c); break;
    case 'p': result = std::ispunct(c); break;
    case 's': result = std::isspace(c); break;
    case 'u': result = std::isupper(c); break;
    case 'w': result = std::isalnum(c); break;
    case 'x': result = std::isxdigit(c); break;
    case 'z': result = c == 0; break;
    default: return cl == c;
    }
    return std::islower(cl) ? result : !result;
}

unsigned char Byte(const char* p)
{
    return static_cast<unsigned char>(*p);
}

// p at '[', classEnd at its ']'.
bool MatchBracketClass(int c, const char* p, const char* classEnd)
{
    bool found = true;
    // A leading '^' inverts the set: each member that matches then reports false.
    if (*(p + 1) == '^')
    {
        found = false;
        ++p;
    }
    while (++p < classEnd)
    {
        if (*p == kEscape)
        {
            ++p;
            if (MatchClass(c, Byte(p)))
                return found;
        }
        else if (*(p + 1) == '-' && p + 2 < classEnd)
        {
            p += 2;
            if (Byte(p - 2) <= c && c <= Byte(p))
                return found;
        }
        else if (Byte(p) == c)
            return found;
    }
    return !found;
}

bool SingleMatch(int c, const char* p, const char* itemEnd)
{
    switch (*p)
    {
    case '.': return true;
    case kEscape: return MatchClass(c, Byte(p + 1));
    // itemEnd - 1 is the set's closing ']'.
    case '[': return MatchBracketClass(c, p, itemEnd - 1);
    default: return Byte(p) == c;
    }
}

const char* Match(sMatch& m, const char* s, const char* p);

const char* MatchBalance(sMatch& m, const char* s, const char* p)
{
    // "%b()" needs both an opening and a closing character. Nested openings raise the depth: on
    // "(a(b))c" the result points at 'c'.
    if (*p == '\0' || *(p + 1) == '\0')
        luaL_error(m.state, "unbalanced pattern");
    if (s >= m.subjectEnd || *s != *p)
        return nullptr;
    const char open = *p;
    const char close = *(p + 1);
    int depth = 1;
    const char* const from = s;
    while (++s < m.subjectEnd)
    {
        if (*s == close)
        {
            if (--depth == 0)
            {
                // The scanned stretch is charged, because this loop does not pass through
                // MatchSteps.
                Spend(m, size_t(s - from));
                return s + 1;
            }
        }
        else if (*s == open)
            ++depth;
    }
    Spend(m, size_t(s - from));
    return nullptr;
}

const char* MaxExpand(sMatch& m, const char* s, const char* p, const char* itemEnd)
{
    // Greedy: it counts the longest run of the item, then tries the rest of the pattern from the
    // longest run down to none. For "a*b" on "aaab" the first try at i = 3 succeeds.
    ptrdiff_t i = 0;
    while (s + i < m.subjectEnd && SingleMatch(Byte(s + i), p, itemEnd))
        ++i;
    Spend(m, size_t(i));
    for (; i >= 0; --i)
        if (const char* result = Match(m, s + i, itemEnd + 1))
            return result;
    return nullptr;
}

const char* MinExpand(sMatch& m, const char* s, const char* p, const char* itemEnd)
{
    for (;;)
    {
        // Lazy: it tries the rest of the pattern first and takes one more matching character only
        // when that fails.
        if (const char* result = Match(m, s, itemEnd + 1))
            return result;
        if (s < m.subjectEnd && SingleMatch(Byte(s), p, itemEnd))
            ++s;
        else
            return nullptr;
    }
}

const char* StartCapture(sMatch& m, const char* s, const char* p, ptrdiff_t what)
{
    const int level = m.level;
    if (level >= LUA_MAXCAPTURES)
        luaL_error(m.state, "too many captures");
    m.captures[level].begin = s;
    m.captures[level].length = what;
    m.level = level + 1;
    const char* result = Match(m, s, p);
    // On failure the capture is removed again, so the alternatives the caller tries next see the
    // earlier capture count.
    if (!result)
        --m.level;
    return result;
}

const char* EndCapture(sMatch& m, const char* s, const char* p)
{
    const int level = CaptureToClose(m);
    m.captures[level].length = s - m.captures[level].begin;
    const char* result = Match(m, s, p);
    // On failure the capture is opened again, so an outer backtrack can close it at another place.
    if (!result)
        m.captures[level].length = kCaptureUnfinished;
    return result;
}

const char* MatchCapture(sMatch& m, const char* s, int digit)
{
    const int index = CheckCapture(m, digit);
    const auto length = static_cast<size_t>(m.captures[index].length);
    Spend(m, length);
    // A back-reference compares the captured text byte by byte at s, and fails when too few bytes
    // remain.
    if (static_cast<size_t>(m.subjectEnd - s) >= length && std::memcmp(m.captures[index].begin, s, length) == 0)
        return s + length;
    return nullptr;
}

// One item that is not a capture, an anchor or a %-item with its own rule, with what may follow it.
const char* MatchItem(sMatch& m, const char* s, const char* p, bool& goOn, const char*& next)
{
    // goOn asks MatchSteps to continue its loop at next instead of recursing. '?' first tries the
    // pattern with the character consumed, then without it.
    const char* itemEnd = ClassEnd(m, p);
    const bool matches = s < m.subjectEnd && SingleMatch(Byte(s), p, itemEnd);
    goOn = false;
    switch (*itemEnd)
    {
    case '?':
        if (matches)
            if (const char* result = Match(m, s + 1, itemEnd + 1))
                return result;
        goOn = true;
        next = itemEnd + 1;
        return s;
    case '*': return MaxExpand(m, s, p, itemEnd);
    case '+': return matches ? MaxExpand(m, s + 1, p, itemEnd) : nullptr;
    case '-': return MinExpand(m, s, p, itemEnd);
    default:
        if (!matches)
            return nullptr;
        goOn = true;
        next = itemEnd;
        return s + 1;
    }
}

const char* MatchFrontier(sMatch& m, const char* s, const char* p, const char*& next)
{
    // "%f[set]" matches an empty stretch where the previous byte is outside the set and the
    // current byte is inside it. At the subject's edges the missing neighbour counts as '\0'. So
    // "%f[%w]" matches at the start of "hi".
    if (*p != '[')
        luaL_error(m.state, "missing '[' after '%%f' in pattern");
    const char* itemEnd = ClassEnd(m, p);
    const int previous = s == m.subjectBegin ? '\0' : Byte(s - 1);
    const int current = s < m.subjectEnd ? Byte(s) : '\0';
    if (MatchBracketClass(previous, p, itemEnd - 1) || !MatchBracketClass(current, p, itemEnd - 1))
        return nullptr;
    next = itemEnd;
    return s;
}

const char* MatchSteps(sMatch& m, const char* s, const char* p)
{
    for (;;)
    {
        // Each pattern item counts as one step, so a long pattern is charged even when it never
        // backtracks.
        Spend(m, 1);
        switch (*p)
        {
        case '(':
            if (*(p + 1) == ')')
                return StartCapture(m, s, p + 2, kCapturePosition);
            return StartCapture(m, s, p + 1, kCaptureUnfinished);
        case ')':
            return EndCapture(m, s, p + 1);
        case '\0':
            return s;
        case '$':
            // '$' anchors only as the last pattern character; anywhere else it is matched
            // literally by MatchItem.
            if (*(p + 1) == '\0')
                return s == m.subjectEnd ? s : nullptr;
            break;
        case kEscape:
            if (*(p + 1) == 'b')
            {
                s = MatchBalance(m, s, p + 2);
                if (!s)
                    return nullptr;
                // This skips "%b" and its two delimiters.
                p += 4;
                continue;
            }
            if (*(p + 1) == 'f')
            {
                // MatchFrontier stores the position after "[set]" into p through its reference.
                s = MatchFrontier(m, s, p + 2, p);
                if (!s)
                    return nullptr;
                continue;
            }
            // "%1" to "%9" are back-references; "%0" reaches CheckCapture as index -1 and raises
            // an error.
            if (std::isdigit(Byte(p + 1)))
            {
                s = MatchCapture(m, s, Byte(p + 1));
                if (!s)
                    return nullptr;
                p += 2;
                continue;
            }
            break;
        default:
            break;
        }
        bool goOn = false;
        // p is moved to the next item through the reference.
        s = MatchItem(m, s, p, goOn, p);
        if (!goOn || !s)
            return s;
    }
}

const char* Match(sMatch& m, const char* s, const char* p)
{
    // An error leaves depth raised, but this sMatch is not used again after a longjmp.
    if (++m.depth > kMaxPatternDepth)
        luaL_error(m.state, "pattern too complex");
    const char* result = MatchSteps(m, s, p);
    --m.depth;
    return result;
}

ptrdiff_t RelativePosition(ptrdiff_t position, size_t length)
{
    // Positions count as in Lua. For a length of 5, -2 becomes 4, and anything before the start
    // becomes 0.
    if (position < 0)
        position += static_cast<ptrdiff_t>(length) + 1;
    return position >= 0 ? position : 0;
}

void PushOneCapture(sMatch& m, int index, const char* s, const char* e)
{
    // With no captures, index 0 stands for the whole match; any other missing index raises an
    // error.
    if (index >= m.level)
    {
        if (index != 0)
            luaL_error(m.state, "invalid capture index");
        lua_pushlstring(m.state, s, size_t(e - s));
        return;
    }
    const ptrdiff_t length = m.captures[index].length;
    if (length == kCaptureUnfinished)
        luaL_error(m.state, "unfinished capture");
    if (length == kCapturePosition)
        lua_pushinteger(m.state, m.captures[index].begin - m.subjectBegin + 1);
    else
        lua_pushlstring(m.state, m.captures[index].begin, size_t(length));
}

int PushCaptures(sMatch& m, const char* s, const char* e)
{
    // The whole match is pushed when the pattern has no captures, except when s is null, as find
    // passes it after its two positions.
    const int count = (m.level == 0 && s) ? 1 : m.level;
    luaL_checkstack(m.state, count, "too many captures");
    for (int i = 0; i < count; ++i)
        PushOneCapture(m, i, s, e);
    return count;
}

int PlainFind(lua_State* state, std::string_view subject, size_t from, std::string_view needle)
{
    const size_t at = subject.find(needle, from);
    if (at == std::string_view::npos)
    {
        lua_pushnil(state);
        return 1;
    }
    lua_pushinteger(state, static_cast<lua_Integer>(at + 1));
    lua_pushinteger(state, static_cast<lua_Integer>(at + needle.size()));
    return 2;
}

int FindOrMatch(lua_State* state, bool find)
{
    size_t subjectLength = 0;
    size_t patternLength = 0;
    const char* subject = luaL_checklstring(state, 1, &subjectLength);
    const char* pattern = luaL_checklstring(state, 2, &patternLength);
    // The 1-based init becomes a 0-based start. It is clamped so that an init past the end still
    // tries the end, where an empty pattern matches.
    ptrdiff_t from = RelativePosition(luaL_optinteger(state, 3, 1), subjectLength) - 1;
    if (from < 0)
        from = 0;
    else if (static_cast<size_t>(from) > subjectLength)
        from = static_cast<ptrdiff_t>(subjectLength);
    // A true fourth argument, or a pattern with no special characters, means a plain substring
    // search.
    if (find && (lua_toboolean(state, 4) || std::strpbrk(pattern, kSpecials) == nullptr))
        return PlainFind(state, {subject, subjectLength}, size_t(from), {pattern, patternLength});
    sMatch m;
    Start(m, state, subject, subjectLength);
    const bool anchored = *pattern == '^';
    if (anchored)
        ++pattern;
    const char* s = subject + from;
    const char* end = nullptr;
    do
    {
        m.level = 0;
        end = Match(m, s, pattern);
    } while (!end && s++ < m.subjectEnd && !anchored);
    // The steps left below a full batch are charged before any result is pushed.
    Charge(m);
    if (!end)
    {
        lua_pushnil(state);
        return 1;
    }
    if (!find)
        return PushCaptures(m, s, end);
    lua_pushinteger(state, s - subject + 1);
    lua_pushinteger(state, end - subject);
    // find returns the start and the end position, then only the explicit captures.
    return PushCaptures(m, nullptr, nullptr) + 2;
}

int Find(lua_State* state)
{
    return FindOrMatch(state, true);
}

int MatchFunction(lua_State* state)
{
    return FindOrMatch(state, false);
}

// The iterator gmatch returns: subject, pattern and the next start as upvalues.
int GmatchStep(lua_State* state)
{
    size_t length = 0;
    const char* subject = lua_tolstring(state, lua_upvalueindex(1), &length);
    const char* pattern = lua_tostring(state, lua_upvalueindex(2));
    sMatch m;
    Start(m, state, subject, length);
    // Upvalue 3 holds the next 0-based start; the starts tried go up to and including subjectEnd.
    for (const char* s = subject + static_cast<size_t>(lua_tointeger(state, lua_upvalueindex(3)));
         s <= m.subjectEnd; ++s)
    {
        m.level = 0;
        const char* end = Match(m, s, pattern);
        if (!end)
            continue;
        Charge(m);
        lua_Integer next = end - subject;
        // Without this, an empty match would be found at the same place on every call. For "a*" on
        // "baa", the first match is empty at 0, so the next start is 1.
        if (end == s)
            ++next; // an empty match moves on by one
        lua_pushinteger(state, next);
        lua_replace(state, lua_upvalueindex(3));
        return PushCaptures(m, s, end);
    }
    Charge(m);
    return 0;
}

int Gmatch(lua_State* state)
{
    luaL_checkstring(state, 1);
    luaL_checkstring(state, 2);
    // Extra arguments are dropped, so the closure gets exactly subject, pattern and a start of 0
    // as upvalues.
    lua_settop(state, 2);
    lua_pushinteger(state, 0);
    lua_pushcclosure(state, GmatchStep, 3);
    return 1;
}

// The replacement text with %0 to %9 put in.
void AddReplacementText(sMatch& m, luaL_Buffer& buffer, const char* s, const char* e)
{
    size_t length = 0;
    const char* text = lua_tolstring(m.state, 3, &length);
    for (size_t i = 0; i < length; ++i)
    {
        if (text[i] != kEscape)
        {
            luaL_addchar(&buffer, text[i]);
            continue;
        }
        ++i;
        // A '%' followed by anything but a digit adds that character, so "%%" gives "%".
        if (!std::isdigit(Byte(text + i)))
            luaL_addchar(&buffer, text[i]);
        else if (text[i] == '0')
            luaL_addlstring(&buffer, s, size_t(e - s));
        else
        {
            // "%1" with no captures pushes the whole match, through PushOneCapture's index-0 case.
            PushOneCapture(m, text[i] - '1', s, e);
            luaL_addvalue(&buffer);
        }
    }
}

void AddReplacement(sMatch& m, luaL_Buffer& buffer, const char* s, const char* e)
{
    lua_State* state = m.state;
    switch (lua_type(state, 3))
    {
    case LUA_TNUMBER:
    case LUA_TSTRING:
        AddReplacementText(m, buffer, s, e);
        return;
    case LUA_TFUNCTION:
    {
        lua_pushvalue(state, 3);
        const int count = PushCaptures(m, s, e);
        lua_call(state, count, 1);
        break;
    }
    default: // a table
        PushOneCapture(m, 0, s, e);
        lua_gettable(state, 3);
        break;
    }
    // A false or nil result keeps the original matched text.
    if (!lua_toboolean(state, -1))
    {
        lua_pop(state, 1);
        lua_pushlstring(state, s, size_t(e - s));
    }
    else if (!lua_isstring(state, -1))
        luaL_error(state, "invalid replacement value (a %s)", luaL_typename(state, -1));
    luaL_addvalue(&buffer);
}

int Gsub(lua_State* state)
{
    size_t length = 0;
    const char* subject = luaL_checklstring(state, 1, &length);
    const char* pattern = luaL_checkstring(state, 2);
    const int replacementType = lua_type(state, 3);
    // The default of length + 1 is enough for a match at every position, including the end.
    const int most = luaL_optint(state, 4, static_cast<int>(length + 1));
    luaL_argcheck(state,
                  replacementType == LUA_TNUMBER || replacementType == LUA_TSTRING ||
                      replacementType == LUA_TFUNCTION || replacementType == LUA_TTABLE,
                  3, "string/function/table expected");
    const bool anchored = *pattern == '^';
    if (anchored)
        ++pattern;
    sMatch m;
    Start(m, state, subject, length);
    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    const char* s = subject;
    int count = 0;
    while (count < most)
    {
        m.level = 0;
        const char* end = Match(m, s, pattern);
        if (end)
        {
            ++count;
            AddReplacement(m, buffer, s, end);
        }
        // After a non-empty match the search continues at its end. Otherwise one subject character
        // is copied and the search moves on, and it stops at the subject's end.
        if (end && end > s)
            s = end;
        else if (s < m.subjectEnd)
            luaL_addchar(&buffer, *s++);
        else
            break;
        // An anchored pattern is tried only at the subject's start.
        if (anchored)
            break;
    }
    Charge(m);
    // The part of the subject after the last position examined is copied unchanged.
    luaL_addlstring(&buffer, s, size_t(m.subjectEnd - s));
    luaL_pushresult(&buffer);
    lua_pushinteger(state, count);
    return 2;
}

// An empty text repeated any number of times is empty: Lua 5.1 would loop the whole count without a hook.
int Rep(lua_State* state)
{
    size_t length = 0;
    luaL_checklstring(state, 1, &length);
    const lua_Integer times = luaL_checkinteger(state, 2);
    // For an empty text or a count of zero or less, "" is returned directly, without calling the
    // wrapped rep.
    if (length == 0 || times <= 0)
    {
        lua_pushliteral(state, "");
        return 1;
    }
    lua_pushvalue(state, lua_upvalueindex(1));
    // The wrapped string.rep from upvalue 1 goes below the arguments and is called with all of
    // them.
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, 1);
    return 1;
}

} // namespace script_patterns

void BoundStringPatterns(lua_State* state)
{
    lua_getfield(state, LUA_GLOBALSINDEX, "string");
    // Without a string table nothing is replaced.
    if (!lua_istable(state, -1))
    {
        lua_pop(state, 1);
        return;
    }
    const struct
    {
        const char* name;
        lua_CFunction function;
    } replaced[] = {{"find", script_patterns::Find},
                    {"match", script_patterns::MatchFunction},
                    {"gmatch", script_patterns::Gmatch},
                    {"gsub", script_patterns::Gsub}};
    for (const auto& entry : replaced)
    {
        lua_pushcfunction(state, entry.function);
        lua_setfield(state, -2, entry.name);
    }
    // string.rep keeps Lua's own loop for a text that is not empty (the memory budget bounds it).
    lua_getfield(state, -1, "rep");
    lua_pushcclosure(state, script_patterns::Rep, 1);
    // The new closure holds the previous rep, so installing it more than once would wrap the
    // wrapper.
    lua_setfield(state, -2, "rep");
    lua_pop(state, 1);
}
