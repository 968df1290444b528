/* Preloaded into the game by startup.sh: counts the frames the game presents (SDL_GL_SwapWindow) without
 * touching the game. After every present it writes into the file named by FM_FRAME_COUNTER_FILE one line:
 * the wall-clock second of the first present and the number of presents so far, so the script can tell when the
 * first frame reached the screen and how many frames came in a span of time. */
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

static double WallSeconds(void)
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

void SDL_GL_SwapWindow(SDL_Window* window)
{
    static void (*real)(SDL_Window*);
    if (!real)
        *(void**)&real = dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real(window);
    if (g_file == -2)
    {
        const char* path = getenv("FM_FRAME_COUNTER_FILE");
        g_file = path ? open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
        g_first = WallSeconds();
    }
    if (g_file < 0)
        return;
    char line[64];
    const int length = snprintf(line, sizeof line, "%.6f %20lu\n", g_first, ++g_frames);
    if (length > 0)
        (void)pwrite(g_file, line, (size_t)length, 0);
}
