/* Preloaded into the game by startup.sh: notes the frames the game puts on screen without touching the game. A
 * frame is a present of the game's OpenGL window (SDL_GL_SwapWindow) or an update of a window drawn in software
 * (SDL_UpdateWindowSurface, the start-up window shown before OpenGL is loaded). After every one it writes into the
 * file named by FM_FRAME_COUNTER_FILE one line: the wall-clock second of the first frame of either kind, the one of
 * the first OpenGL present (0 until there is one) and the number of OpenGL presents so far, so the script can tell
 * when the first frame reached the screen and how many frames came in a span of time. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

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

int SDL_UpdateWindowSurface(SDL_Window *window)
{
    static int (*real)(SDL_Window *);
    if (!real)
        *(void **)&real = Real("SDL_UpdateWindowSurface");
    const int result = real(window);
    if (result == 0)
        NoteFrame(0);
    return result;
}
