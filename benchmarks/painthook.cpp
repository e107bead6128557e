// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a measured program (LD_PRELOAD), unchanged, and the same way into the references:
// notes each paint of a window from the start of the backing store's painting to the end of its flush,
// where the picture has been handed to the X server.
//   LAB2_PAINTHOOK_FIRST=FD   after the first paint handed to the server (the connection flushed),
//                             writes CLOCK_MONOTONIC in ns (8 bytes) to FD and ends the process;
//                             "-" ends it without writing (a callgrind run, counted up to that point).
//   LAB2_PAINTHOOK_LOG=FILE   appends a line for every paint: the wall clock at its start (ns, the
//                             epoch), the CPU time of the painting thread and of the whole process
//                             during it (ns), the bounding box of the painted area, that area, and
//                             the window's size.
#include <QBackingStore>
#include <QRect>
#include <QRegion>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

int g_firstFd = -2; // -2: off; -1: end without writing
int g_logFd = -1;
xcb_connection_t *g_connection = nullptr;
long g_puts = 0; // images handed to the server so far

bool g_painting = false;
int64_t g_startWall = 0, g_startThread = 0, g_startProcess = 0;
QRect g_box;
int64_t g_area = 0;
QSize g_window;

int64_t Now(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

template <typename F> F Next(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// The X libraries come in with Qt's platform plugin, loaded locally, out of RTLD_NEXT's reach.
template <typename F> F InLibrary(const char *library, const char *name)
{
    void *handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    return handle ? reinterpret_cast<F>(dlsym(handle, name)) : nullptr;
}

__attribute__((constructor)) void Start()
{
    if (const char *first = std::getenv("LAB2_PAINTHOOK_FIRST"))
        g_firstFd = first[0] == '-' ? -1 : std::atoi(first);
    if (const char *log = std::getenv("LAB2_PAINTHOOK_LOG"))
        g_logFd = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
}

void PaintFlushed()
{
    if (g_painting && g_logFd >= 0) {
        char line[200];
        const int n = std::snprintf(
            line, sizeof line, "%lld %lld %lld %d %d %d %d %lld %d %d\n", static_cast<long long>(g_startWall),
            static_cast<long long>(Now(CLOCK_THREAD_CPUTIME_ID) - g_startThread),
            static_cast<long long>(Now(CLOCK_PROCESS_CPUTIME_ID) - g_startProcess), g_box.x(), g_box.y(), g_box.width(),
            g_box.height(), static_cast<long long>(g_area), g_window.width(), g_window.height());
        if (n > 0 && write(g_logFd, line, size_t(n)) < 0)
            std::perror("painthook: the log");
    }
    g_painting = false;
    if (g_firstFd == -2 || g_puts == 0)
        return;
    if (const auto flush = InLibrary<int (*)(xcb_connection_t *)>("libxcb.so.1", "xcb_flush"); flush && g_connection)
        flush(g_connection);
    const int64_t now = Now(CLOCK_MONOTONIC);
    if (g_firstFd >= 0 && write(g_firstFd, &now, sizeof now) < 0)
        std::perror("painthook: the pipe");
    _exit(0);
}

} // namespace

// The functions below stand in for the ones of the same names in Qt and libxcb, then call those.
extern "C" {

// QBackingStore::beginPaint(const QRegion &): the widgets are about to be painted into the store.
__attribute__((visibility("default"))) void _ZN13QBackingStore10beginPaintERK7QRegion(QBackingStore *store,
                                                                                      const QRegion &region)
{
    // What the program starts itself is not measured. Not done at load: a valgrind launcher that has the
    // hook loaded hands the same variable on to the program it runs.
    static bool unset = unsetenv("LD_PRELOAD") == 0;
    (void)unset;
    g_painting = true;
    g_startWall = Now(CLOCK_REALTIME);
    g_startThread = Now(CLOCK_THREAD_CPUTIME_ID);
    g_startProcess = Now(CLOCK_PROCESS_CPUTIME_ID);
    g_box = region.boundingRect();
    g_area = 0;
    g_window = store->size();
    for (const QRect &r : region)
        g_area += int64_t(r.width()) * r.height();
    static auto real = Next<void (*)(QBackingStore *, const QRegion &)>("_ZN13QBackingStore10beginPaintERK7QRegion");
    real(store, region);
}

// QBackingStore::flush(const QRegion &, QWindow *, const QPoint &): the painted store goes to the window.
__attribute__((visibility("default"))) void
_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint(void *store, const void *region, void *window, const void *offset)
{
    static auto real = Next<void (*)(void *, const void *, void *, const void *)>(
        "_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint");
    real(store, region, window, offset);
    PaintFlushed();
}

// The two ways Qt's X backing store hands a picture to the server: through shared memory, or in the request.
__attribute__((visibility("default"))) xcb_void_cookie_t
xcb_shm_put_image(xcb_connection_t *c, xcb_drawable_t drawable, xcb_gcontext_t gc, uint16_t totalWidth,
                  uint16_t totalHeight, uint16_t srcX, uint16_t srcY, uint16_t srcWidth, uint16_t srcHeight,
                  int16_t dstX, int16_t dstY, uint8_t depth, uint8_t format, uint8_t sendEvent, uint32_t segment,
                  uint32_t offset)
{
    static auto real = InLibrary<xcb_void_cookie_t (*)(
        xcb_connection_t *, xcb_drawable_t, xcb_gcontext_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t,
        int16_t, int16_t, uint8_t, uint8_t, uint8_t, uint32_t, uint32_t)>("libxcb-shm.so.0", "xcb_shm_put_image");
    g_connection = c;
    ++g_puts;
    return real(c, drawable, gc, totalWidth, totalHeight, srcX, srcY, srcWidth, srcHeight, dstX, dstY, depth, format,
                sendEvent, segment, offset);
}

__attribute__((visibility("default"))) xcb_void_cookie_t xcb_put_image(xcb_connection_t *c, uint8_t format,
                                                                       xcb_drawable_t drawable, xcb_gcontext_t gc,
                                                                       uint16_t width, uint16_t height, int16_t dstX,
                                                                       int16_t dstY, uint8_t leftPad, uint8_t depth,
                                                                       uint32_t length, const uint8_t *data)
{
    static auto real =
        InLibrary<xcb_void_cookie_t (*)(xcb_connection_t *, uint8_t, xcb_drawable_t, xcb_gcontext_t, uint16_t, uint16_t,
                                        int16_t, int16_t, uint8_t, uint8_t, uint32_t, const uint8_t *)>(
            "libxcb.so.1", "xcb_put_image");
    g_connection = c;
    ++g_puts;
    return real(c, format, drawable, gc, width, height, dstX, dstY, leftPad, depth, length, data);
}

} // extern "C"
