/* Drives the shared library from a C program: loads a clip given on the
 * command line, plays it into the player's own texture (a GLES context is
 * current through the small helper below) and checks the answers. Exits 0
 * on success. */
#include <stdio.h>
#include <time.h>

#include "native/video_player/VideoPlayerHelper.h"
#include "platform/media/MainQueue.h"

int MakeHeadlessContextCurrent(void);

static void SleepMilliseconds(long ms) {
    struct timespec t = {0, ms * 1000000L};
    nanosleep(&t, NULL);
}

static int Check(int condition, const char* what) {
    if (!condition) fprintf(stderr, "FAILED: %s\n", what);
    return condition ? 0 : 1;
}

int main(int argc, char** argv) {
    int failures = 0;
    void* player;
    int i;
    if (argc < 2 || MakeHeadlessContextCurrent() != 0) return 2;
    failures += Check(videoHelperGetStatus(NULL) == 5, "null handle state");
    player = videoHelperCreate();
    failures += Check(player != NULL, "create");
    failures += Check(videoHelperLoad(player, argv[1], 2, 1, 0.0f) == 1, "load");
    for (i = 0; i < 2000 && videoHelperGetStatus(player) == 5; ++i) {
        mainQueueDrain();
        SleepMilliseconds(2);
    }
    /* Loaded with play-immediately: it plays on the texture. */
    failures += Check(videoHelperGetStatus(player) == 3, "playing after load");
    failures += Check(videoHelperGetVideoWidth(player) == 64, "width");
    for (i = 0; i < 100; ++i) {
        mainQueueDrain();
        videoHelperUpdateVideoData(player);
        SleepMilliseconds(5);
    }
    failures += Check(videoHelperPause(player) == 1, "pause");
    failures += Check(videoHelperGetCurrentPosition(player) > 0.0f, "position advanced");
    failures += Check(videoHelperReservedQuery(player) == 0, "reserved query");
    failures += Check(videoHelperDestroy(player) == 1, "destroy");
    mainQueueDrain();
    return failures == 0 ? 0 : 1;
}
