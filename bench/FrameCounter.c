/* Preloaded into the game by startup.sh: notes the frames the game puts on screen without touching the game. A
 * frame is a present of the game's OpenGL window (SDL_GL_SwapWindow) or the mapping of a window made with a
 * background colour (XCreateSimpleWindow, the start window shown before SDL and OpenGL start), which the X server
 * draws as it maps it; the counter waits for the server to have done so (the game itself does not wait, so the
 * counter delays it by that one round trip). After every frame it writes into the file named by
 * FM_FRAME_COUNTER_FILE one line: the wall-clock second of the first frame of either kind, the one of the first
 * OpenGL present (0 until there is one) and the number of OpenGL presents so far, so the script can tell when the
 * first frame reached the screen and how many frames came in a span of time. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>
#include <X11/Xlib.h>

typedef struct SDL_Window SDL_Window;

static int g_file = -2;
static unsigned long g_frames;
static double g_first;
static double g_firstGl;

static double WallSeconds(void)
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

static void *Real(const char *name)
{
    return dlsym(RTLD_NEXT, name);
}

static void NoteFrame(int isGl)
{
    const double now = WallSeconds();
    if (g_file == -2)
    {
        const char *path = getenv("FM_FRAME_COUNTER_FILE");
        g_file = path ? open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
        g_first = now;
    }
    if (isGl && g_firstGl == 0.0)
        g_firstGl = now;
    if (isGl)
        ++g_frames;
    if (g_file < 0)
        return;
    char line[96];
    const int length = snprintf(line, sizeof line, "%.6f %.6f %20lu\n", g_first, g_firstGl, g_frames);
    if (length > 0)
        (void)pwrite(g_file, line, (size_t)length, 0);
}

void SDL_GL_SwapWindow(SDL_Window *window)
{
    static void (*real)(SDL_Window *);
    if (!real)
        *(void **)&real = Real("SDL_GL_SwapWindow");
    real(window);
    NoteFrame(1);
}

/* The last window made with a background colour: Xlib's ids are unique per connection and the game makes one. */
static Window g_painted;

Window XCreateSimpleWindow(Display *display, Window parent, int x, int y, unsigned width, unsigned height,
                           unsigned borderWidth, unsigned long border, unsigned long background)
{
    static Window (*real)(Display *, Window, int, int, unsigned, unsigned, unsigned, unsigned long, unsigned long);
    if (!real)
        *(void **)&real = Real("XCreateSimpleWindow");
    g_painted = real(display, parent, x, y, width, height, borderWidth, border, background);
    return g_painted;
}

int XMapWindow(Display *display, Window window)
{
    static int (*real)(Display *, Window);
    if (!real)
        *(void **)&real = Real("XMapWindow");
    const int result = real(display, window);
    if (window != g_painted || g_painted == 0)
        return result;
    XSync(display, False);
    NoteFrame(0);
    return result;
}
