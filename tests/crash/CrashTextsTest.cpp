/*
 * Tests the crash text helpers on made-up input. It covers exception names by code and the mapping
 * from signal and si_code to a code. It also covers the fault, register and stack frame texts
 * built from a ucontext_t whose registers hold recognisable values. The stack tests lay out frame
 * chains by hand in a FakeStack and walk them with GetFirstCrashStackFrame and then
 * GetNextCrashStackFrame, which return successive frames on successive calls. The last tests check
 * that cCrashText pads numbers, never cuts them, and stops appending at its capacity.
 */
#include "platform/crash/CrashTexts.h"
#include "platform/crash/cCrashContext.h"
#include "platform/crash/cCrashText.h"
#include "tests/crash/CrashTestFunctions.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>

namespace {

// The code segment selector that prefixes every address as 0033.
constexpr uint64_t kUserCodeSegment = 0x33;

uint64_t Address(void (*function)())
{
    return reinterpret_cast<uint64_t>(function);
}

// Uppercase hex padded with zeros to at least digits places; longer values keep all their digits.
std::string Hex(uint64_t value, int digits)
{
    char text[40];
    std::snprintf(text, sizeof(text), "%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}

// A machine context with every register set to a recognisable value.
class SyntheticContext : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Register i holds 0x1111000000000000 plus i, so each printed value shows which slot it
        // came from.
        for (int i = 0; i < NGREG; ++i)
            m_context.uc_mcontext.gregs[i] = static_cast<greg_t>(0x1111000000000000ULL + static_cast<uint64_t>(i));
        // The selectors are packed as CS in bits 0-15, GS in bits 16-31 and FS in bits 32-47,
        // which the register text prints as CS=0033, GS=002B and FS=0053.
        m_context.uc_mcontext.gregs[REG_CSGSFS] = static_cast<greg_t>(kUserCodeSegment | (0x2BULL << 16) |
                                                                      (0x53ULL << 32));
        m_context.uc_mcontext.gregs[REG_EFL] = 0x10246;
        m_crash.code = kExceptionAccessViolation;
        m_crash.signal = SIGSEGV;
        m_crash.context = &m_context;
    }

    void SetPc(uint64_t pc) { m_context.uc_mcontext.gregs[REG_RIP] = static_cast<greg_t>(pc); }
    void SetFrame(uint64_t frame) { m_context.uc_mcontext.gregs[REG_RBP] = static_cast<greg_t>(frame); }

    ucontext_t m_context{};
    cCrashContext m_crash;
};

TEST(CrashExceptionNames, EveryKnownCodeHasItsName)
{
    const struct
    {
        uint32_t code;
        const char* name;
    } cases[] = {
        {0x80000001, "EXCEPTION_GUARD_PAGE"},          {0x80000002, "EXCEPTION_DATATYPE_MISALIGNMENT"},
        {0x80000003, "EXCEPTION_BREAKPOINT"},          {0x80000004, "EXCEPTION_SINGLE_STEP"},
        {0xC0000005, "EXCEPTION_ACCESS_VIOLATION"},    {0xC0000006, "EXCEPTION_IN_PAGE_ERROR"},
        {0xC0000008, "EXCEPTION_INVALID_HANDLE"},      {0xC000001D, "EXCEPTION_ILLEGAL_INSTRUCTION"},
        {0xC0000025, "EXCEPTION_NONCONTINUABLE_EXCEPTION"}, {0xC0000026, "EXCEPTION_INVALID_DISPOSITION"},
        {0xC000008C, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"}, {0xC000008D, "EXCEPTION_FLT_DENORMAL_OPERAND"},
        {0xC000008E, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},  {0xC000008F, "EXCEPTION_FLT_INEXACT_RESULT"},
        {0xC0000090, "EXCEPTION_FLT_INVALID_OPERATION"}, {0xC0000091, "EXCEPTION_FLT_OVERFLOW"},
        {0xC0000092, "EXCEPTION_FLT_STACK_CHECK"},     {0xC0000093, "EXCEPTION_FLT_UNDERFLOW"},
        {0xC0000094, "EXCEPTION_INT_DIVIDE_BY_ZERO"},  {0xC0000095, "EXCEPTION_INT_OVERFLOW"},
        {0xC0000096, "EXCEPTION_PRIV_INSTRUCTION"},    {0xC00000FD, "EXCEPTION_STACK_OVERFLOW"},
    };
    for (const auto& c : cases)
    {
        ASSERT_NE(GetExceptionName(c.code), nullptr) << std::hex << c.code;
        EXPECT_STREQ(GetExceptionName(c.code), c.name);
    }
    // Zero, the abort code and a gap between named codes have no name, and for an unnamed code the
    // fault text shows the number instead.
    EXPECT_EQ(GetExceptionName(0), nullptr);
    EXPECT_EQ(GetExceptionName(kExceptionFatalAppExit), nullptr);
    EXPECT_EQ(GetExceptionName(0xC0000007), nullptr);
}

TEST(CrashExceptionNames, SignalsMapToTheirCodes)
{
    // A stack pointer for the overflow cases: a SEGV 8 or 4096 bytes below it counts as a stack
    // overflow, but one 1 MiB below it is a plain access violation.
    const uint64_t sp = 0x7ffd00100000;
    const struct
    {
        int signal;
        int code;
        uint64_t address;
        uint32_t expected;
    } cases[] = {
        {SIGSEGV, SEGV_MAPERR, 0, kExceptionAccessViolation},
        {SIGSEGV, SEGV_ACCERR, 0x400000, kExceptionAccessViolation},
        {SIGSEGV, SEGV_MAPERR, sp - 8, kExceptionStackOverflow},
        {SIGSEGV, SEGV_ACCERR, sp - 4096, kExceptionStackOverflow},
        {SIGSEGV, SEGV_MAPERR, sp - 1024 * 1024, kExceptionAccessViolation},
        {SIGBUS, BUS_ADRALN, 0x1001, kExceptionDatatypeMisalignment},
        {SIGBUS, BUS_ADRERR, 0x1000, kExceptionInPageError},
        {SIGFPE, FPE_INTDIV, 0, kExceptionIntDivideByZero},
        {SIGFPE, FPE_INTOVF, 0, kExceptionIntOverflow},
        {SIGFPE, FPE_FLTDIV, 0, kExceptionFltDivideByZero},
        {SIGFPE, FPE_FLTOVF, 0, kExceptionFltOverflow},
        {SIGFPE, FPE_FLTUND, 0, kExceptionFltUnderflow},
        {SIGFPE, FPE_FLTRES, 0, kExceptionFltInexactResult},
        {SIGFPE, FPE_FLTINV, 0, kExceptionFltInvalidOperation},
        {SIGFPE, FPE_FLTSUB, 0, kExceptionArrayBoundsExceeded},
        {SIGILL, ILL_ILLOPC, 0, kExceptionIllegalInstruction},
        {SIGILL, ILL_PRVOPC, 0, kExceptionPrivInstruction},
        {SIGABRT, SI_TKILL, 0, kExceptionFatalAppExit},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CrashCodeFromSignal(c.signal, c.code, c.address, sp), c.expected)
            << "signal " << c.signal << " code " << c.code << " address " << std::hex << c.address;
}

TEST_F(SyntheticContext, FaultTextNamesProgramExceptionModuleAndFunction)
{
    // Five bytes into the function, so the text ends with +0005.
    const uint64_t pc = Address(CrashTestMarkerA) + 5;
    SetPc(pc);
    const char* text = GetCrashFaultText(&m_crash);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text), "crash_tests caused an EXCEPTION_ACCESS_VIOLATION in module crash_tests at 0033:" +
                                     Hex(pc, 8) + ", _Z16CrashTestMarkerAv()+0005 byte(s)");
}

TEST_F(SyntheticContext, FaultTextAtTheFunctionStartEndsWithASpace)
{
    SetPc(Address(CrashTestMarkerB));
    const std::string text = GetCrashFaultText(&m_crash);
    // With offset 0 the name has no parentheses or offset and ends in a space.
    EXPECT_EQ(text.substr(text.find(", ")), ", _Z16CrashTestMarkerBv ");
}

TEST_F(SyntheticContext, FaultOutsideEveryModuleEndsAfterTheAddress)
{
    SetPc(0x10);
    m_crash.code = kExceptionIntDivideByZero;
    // A pc of 0x10 lies in no loaded module, so the module is <UNKNOWN> and no function follows
    // the address.
    EXPECT_STREQ(GetCrashFaultText(&m_crash),
                 "crash_tests caused an EXCEPTION_INT_DIVIDE_BY_ZERO in module <UNKNOWN> at 0033:00000010");
}

TEST_F(SyntheticContext, UnnamedCodeShowsTheCodeAndTheSignal)
{
    SetPc(0x10);
    m_crash.code = kExceptionFatalAppExit;
    m_crash.signal = SIGABRT;
    // kExceptionFatalAppExit has no name, so the text shows its number 0x40000015 and the signal
    // instead.
    EXPECT_STREQ(GetCrashFaultText(&m_crash),
                 "crash_tests caused an exception 0x40000015 (SIGABRT) in module <UNKNOWN> at 0033:00000010");
}

TEST_F(SyntheticContext, TextsWithoutContextAreNone)
{
    m_crash.context = nullptr;
    EXPECT_EQ(GetCrashFaultText(&m_crash), nullptr);
    EXPECT_EQ(GetCrashRegisterText(&m_crash), nullptr);
    // Every entry point returns null for a missing context or a null crash instead of reading
    // through it.
    EXPECT_EQ(GetFirstCrashStackFrame(15, &m_crash), nullptr);
    EXPECT_EQ(GetCrashFaultText(nullptr), nullptr);
    EXPECT_EQ(GetNextCrashStackFrame(15, nullptr), nullptr);
}

TEST_F(SyntheticContext, RegisterTextListsGeneralRegistersFlagsAndSelectors)
{
    const auto reg = [](int index) { return Hex(0x1111000000000000ULL + static_cast<uint64_t>(index), 16); };
    // Four registers per line in two-space columns, with R8 and R9 padded to three characters,
    // flags as 8 digits and selectors as 4; the last line has no newline.
    const std::string expected =
        "RAX=" + reg(REG_RAX) + "  RBX=" + reg(REG_RBX) + "  RCX=" + reg(REG_RCX) + "  RDX=" + reg(REG_RDX) + "\n" +
        "RSI=" + reg(REG_RSI) + "  RDI=" + reg(REG_RDI) + "  RBP=" + reg(REG_RBP) + "  RSP=" + reg(REG_RSP) + "\n" +
        "R8 =" + reg(REG_R8) + "  R9 =" + reg(REG_R9) + "  R10=" + reg(REG_R10) + "  R11=" + reg(REG_R11) + "\n" +
        "R12=" + reg(REG_R12) + "  R13=" + reg(REG_R13) + "  R14=" + reg(REG_R14) + "  R15=" + reg(REG_R15) + "\n" +
        "RIP=" + reg(REG_RIP) + "  FLG=00010246\n" + "CS=0033   FS=0053  GS=002B";
    EXPECT_EQ(std::string(GetCrashRegisterText(&m_crash)), expected);
}

// A frame chain laid out by hand: the context's frame, one caller above it, then the end of the chain.
struct FakeStack
{
    // Sixteen zeroed words; a test points RBP at one of them.
    uint64_t words[16] = {};
};

TEST_F(SyntheticContext, StackWalkFollowsTheFrameChain)
{
    FakeStack stack;
    // The addresses of two words in the fake stack: inner is where RBP points, and outer is the
    // frame the chain climbs to.
    const uint64_t inner = reinterpret_cast<uint64_t>(&stack.words[0]);
    const uint64_t outer = reinterpret_cast<uint64_t>(&stack.words[8]);
    stack.words[0] = outer;                           // caller's frame
    stack.words[1] = Address(CrashTestMarkerB) + 3;   // return address
    stack.words[2] = 0xA1;                            // four words above the return address
    stack.words[3] = 0xA2;
    stack.words[4] = 0xA3;
    stack.words[5] = 0xA4;
    stack.words[8] = 0;                               // end of the chain
    const uint64_t pc = Address(CrashTestMarkerA) + 7;
    SetPc(pc);
    SetFrame(inner);

    // With 0 as the first argument each frame is just the selector and address, and the first
    // frame is the pc itself.
    const char* first = GetFirstCrashStackFrame(0, &m_crash);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(first), "0033:" + Hex(pc, 8));
    const char* second = GetNextCrashStackFrame(0, &m_crash);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(std::string(second), "0033:" + Hex(Address(CrashTestMarkerB) + 3, 8));
    // words[8] and words[9] are zero, so the walk ends after the caller.
    EXPECT_EQ(GetNextCrashStackFrame(0, &m_crash), nullptr);

    // With 15, the first frame also shows the four words after the return address, the module, and
    // the function with its offset.
    first = GetFirstCrashStackFrame(15, &m_crash);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(first), "0033:" + Hex(pc, 8) +
                                      " (0x000000A1 0x000000A2 0x000000A3 0x000000A4) crash_tests, "
                                      "_Z16CrashTestMarkerAv()+0007 byte(s)");
    second = GetNextCrashStackFrame(15, &m_crash);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(std::string(second).find(" crash_tests, _Z16CrashTestMarkerBv()+0003 byte(s)"), std::string::npos)
        << second;
    EXPECT_EQ(GetNextCrashStackFrame(15, &m_crash), nullptr);
}

TEST_F(SyntheticContext, StackWalkStopsAtAChainThatDoesNotClimbOrCannotBeRead)
{
    FakeStack stack;
    const uint64_t inner = reinterpret_cast<uint64_t>(&stack.words[8]);
    // The walk accepts only caller frames above the current one; this one lies below, so only the
    // first frame comes back.
    stack.words[8] = reinterpret_cast<uint64_t>(&stack.words[0]); // points down: a loop or garbage
    stack.words[9] = Address(CrashTestMarkerB);
    SetPc(Address(CrashTestMarkerA));
    SetFrame(inner);
    EXPECT_NE(GetFirstCrashStackFrame(0, &m_crash), nullptr);
    EXPECT_EQ(GetNextCrashStackFrame(0, &m_crash), nullptr);

    SetFrame(0x10); // unmapped: read without faulting, and the walk ends
    EXPECT_NE(GetFirstCrashStackFrame(0, &m_crash), nullptr);
    EXPECT_EQ(GetNextCrashStackFrame(0, &m_crash), nullptr);
}

TEST_F(SyntheticContext, StackWalkEndsAtAReturnAddressOutsideEveryModule)
{
    FakeStack stack;
    stack.words[0] = reinterpret_cast<uint64_t>(&stack.words[8]);
    // 0x20 lies in no loaded module, so the walk stops instead of reporting it.
    stack.words[1] = 0x20;
    SetPc(Address(CrashTestMarkerA));
    SetFrame(reinterpret_cast<uint64_t>(&stack.words[0]));
    EXPECT_NE(GetFirstCrashStackFrame(0, &m_crash), nullptr);
    EXPECT_EQ(GetNextCrashStackFrame(0, &m_crash), nullptr);
}

TEST(CrashFunctionText, LongNamesAreCutWhereTheTextWouldOverflow)
{
    // With a limit of 718 and a prefix of 100, names up to 618 characters are still formatted;
    // longer ones are appended bare and the call returns true. Bare names still fill the text only
    // up to 1023 characters: 100 plus 923, or 900 plus 123.
    const struct
    {
        size_t prefix;
        size_t name;
        int64_t offset;
        bool cut;
        std::string tail; // what follows the name
        size_t nameKept;
    } cases[] = {
        {100, 10, 12, false, "()+0012 byte(s)", 10},
        {100, 10, 0, false, " ", 10},
        {100, 618, 3, false, "()+0003 byte(s)", 618}, // exactly at the limit: still formatted
        {100, 619, 3, true, "", 619},                  // one past: the name alone
        {100, 1000, 3, true, "", 923},                 // cut to the room left in the buffer
        {718, 1, 3, true, "", 1},                      // no room for any formatted name
        {900, 500, 3, true, "", 123},
    };
    for (const auto& c : cases)
    {
        cCrashText text;
        const std::string prefix(c.prefix, 'p');
        const std::string name(c.name, 'n');
        text.Append(prefix.c_str());
        EXPECT_EQ(AppendCrashFunctionText(text, name.c_str(), c.offset, " ", 718), c.cut) << c.prefix << "/" << c.name;
        EXPECT_EQ(std::string(text.Get()), prefix + std::string(c.nameKept, 'n') + c.tail)
            << c.prefix << "/" << c.name;
        EXPECT_LE(text.Length(), cCrashText::kCapacity - 1);
    }
}

TEST(CrashText, NumbersArePaddedButNeverCut)
{
    cCrashText text;
    text.AppendHex(0xAB, 4);
    text.AppendChar(' ');
    // 0x123456789 needs nine digits and keeps them all, though 8 were asked for.
    text.AppendHex(0x123456789ULL, 8);
    text.AppendChar(' ');
    // Decimal padded to the given width: 7 with width 4 gives 0007, and INT64_MIN prints with its
    // sign and all its digits.
    text.AppendDec(7, 4);
    text.AppendChar(' ');
    text.AppendDec(-42, 1);
    text.AppendChar(' ');
    text.AppendDec(INT64_MIN, 1);
    EXPECT_STREQ(text.Get(), "00AB 123456789 0007 -42 -9223372036854775808");
}

TEST(CrashText, AppendingStopsAtTheCapacity)
{
    cCrashText text;
    const std::string big(2000, 'x');
    // 2000 characters overflow the buffer; the text keeps kCapacity - 1 of them, and the following
    // hex append adds nothing.
    text.Append(big.c_str());
    text.AppendHex(0xFFFF, 4);
    EXPECT_EQ(text.Length(), cCrashText::kCapacity - 1);
    EXPECT_EQ(std::string(text.Get()), std::string(cCrashText::kCapacity - 1, 'x'));
}

} // namespace
