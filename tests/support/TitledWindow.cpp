/*
 * Finds a program's window on an X display by its title and drives it: capturing images, reading
 * its count of presented frames, and sending mouse and key input through xdotool, run as a child
 * process. Every command goes through OnCurrentWindow, which tries the remembered window id and,
 * when that fails or no id is known yet, looks the window up by title again and retries once, so a
 * re-created window is followed. WaitForFrame and WaitForAnswer use the presented-frame count as a
 * clock, so a check only judges frames begun after the test's last command.
 */
#include "tests/support/TitledWindow.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/WaitUntil.h"

namespace {

// A re-created window shows within a few frames; a slow sanitizer build under load takes some seconds for them.
constexpr double kLookUpSeconds = 20.0;
constexpr double kToolSeconds = 60.0;
// The frame being drawn when a wait begins may have read its input before the test's last command: the count must
// grow by two before a frame begun after that moment is on screen.
constexpr unsigned long kFramesPastTheMark = 2;

// The text cut into its characters (UTF-8 sequences).
std::vector<std::string> Characters(const std::string& text)
{
    // Bytes of the form 10xxxxxx continue the previous character; for example, "aé" (61 C3 A9)
    // gives "a" and "\xC3\xA9". A continuation byte at the very start becomes its own entry.
    std::vector<std::string> characters;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80 && !characters.empty())
            characters.back() += c;
        else
            characters.emplace_back(1, c);
    return characters;
}

} // namespace

TitledWindow::TitledWindow(std::string display, std::string title, ChildProcess* owner)
    : m_display(std::move(display))
    , m_title(std::move(title))
    , m_owner(owner)
{
}

bool TitledWindow::Find(double seconds)
{
    m_id = FindWindowByTitle(m_display, m_title, seconds, m_owner);
    return m_id != 0;
}

bool TitledWindow::Capture(cWindowImage& image)
{
    return OnCurrentWindow([&](unsigned long window) { return CaptureWindow(m_display, window, image); });
}

std::optional<unsigned long> TitledWindow::PresentedFrames()
{
    unsigned long frames = 0;
    if (!OnCurrentWindow([&](unsigned long window) { return ::PresentedFrames(m_display, window, frames); }))
        return std::nullopt;
    return frames;
}

bool TitledWindow::WaitForFrame(cWindowImage& image, double seconds, const std::function<bool()>& holds,
                                std::chrono::milliseconds interval)
{
    std::optional<unsigned long> mark = PresentedFrames();
    std::optional<unsigned long> judged;
    return WaitUntil(seconds, [&] {
        const std::optional<unsigned long> now = PresentedFrames();
        // A window that states no count yet (its first frame is still to come) is marked at its first count.
        if (!mark)
        {
            mark = now;
            return false;
        }
        // No capture happens before the count passes the mark by two; for example, with mark 100
        // the first capture is at 102. judged skips a frame already captured when polling outruns
        // drawing.
        if (!now || *now < *mark + kFramesPastTheMark || (judged && *now == *judged))
            return false;
        judged = now;
        // A failed capture, or a frame on which holds is false, leaves the wait going to try a
        // later frame.
        return Capture(image) && holds();
    }, interval);
}

bool TitledWindow::CaptureNewFrame(cWindowImage& image, double seconds)
{
    return WaitForFrame(image, seconds, [] { return true; });
}

bool TitledWindow::WaitForAnswer(const std::function<bool()>& done, unsigned long frames, double seconds)
{
    const std::optional<unsigned long> mark = PresentedFrames();
    bool answered = false;
    // Returns true only when done holds. Once `frames` frames have been presented past the mark,
    // the wait ends early with false; with no count at the start, it waits the full seconds.
    WaitUntil(seconds, [&] {
        answered = done();
        if (answered || !mark)
            return answered;
        const std::optional<unsigned long> now = PresentedFrames();
        return now && *now >= *mark + frames;
    });
    return answered;
}

bool TitledWindow::ClickAt(double x, double y)
{
    return OnCurrentWindow([&](unsigned long window) {
        int width = 0, height = 0;
        // x and y are fractions of the window size; for example, x = 0.5 on an 800-wide window
        // moves to 400.
        return WindowSize(m_display, window, width, height) &&
               Xdo({"mousemove", "--window", std::to_string(window), std::to_string(int(x * width)),
                    std::to_string(int(y * height)), "click", "1"});
    });
}

bool TitledWindow::MoveTo(double x, double y)
{
    return OnCurrentWindow([&](unsigned long window) {
        int width = 0, height = 0;
        return WindowSize(m_display, window, width, height) &&
               Xdo({"mousemove", "--window", std::to_string(window), std::to_string(int(x * width)),
                    std::to_string(int(y * height))});
    });
}

bool TitledWindow::Key(const std::string& key)
{
    return OnCurrentWindow([&](unsigned long window) {
        return Xdo({"mousemove", "--window", std::to_string(window), "5", "5", "key", key});
    });
}

bool TitledWindow::Type(const std::string& text)
{
    // Each character is sent by its own xdotool run through OnCurrentWindow, so the rest of the
    // text follows a window found again partway through; typing stops at the first failure.
    for (const std::string& character : Characters(text))
        if (!OnCurrentWindow([&](unsigned long window) {
                return Xdo({"mousemove", "--window", std::to_string(window), "5", "5", "type", "--delay", "0",
                            character});
            }))
            return false;
    return true;
}

bool TitledWindow::RequestClose()
{
    return OnCurrentWindow([&](unsigned long window) { return SendCloseRequest(m_display, window); });
}

bool TitledWindow::OnCurrentWindow(const std::function<bool(unsigned long)>& command)
{
    // An m_id of 0 means no window has been found yet, so the lookup by title runs first.
    if (m_id && command(m_id))
        return true;
    return Find(kLookUpSeconds) && command(m_id);
}

bool TitledWindow::Xdo(std::vector<std::string> commands) const
{
    ChildProcess::Options options;
    options.args = {"xdotool"};
    options.args.insert(options.args.end(), commands.begin(), commands.end());
    options.environment = {"DISPLAY=" + m_display};
    int exitCode = -1;
    // The output is discarded; only an exit code of 0 counts, and a time-out gives -1, so it
    // reports false.
    ChildProcess::Capture(options, kToolSeconds, exitCode);
    return exitCode == 0;
}
