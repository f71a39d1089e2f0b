/* Entry functions of the native video player.
 *
 * One native player per video plane, reached through an opaque handle made by
 * videoHelperCreate. Every function is called on the host's main thread (the
 * thread that owns the GL context). Boolean results are 1 or 0. A null handle
 * makes a function do nothing and return 0, except the two state queries,
 * which return 5 (not ready).
 *
 * Media states: 0 end reached, 1 paused, 2 stopped, 3 playing on a texture,
 * 4 ready, 5 not ready, 6 failed, 7 playing full screen.
 * Media types: 0 texture only, 1 full screen only, 2 both.
 */
#ifndef NATIVE_VIDEO_PLAYER_VIDEO_PLAYER_HELPER_H
#define NATIVE_VIDEO_PLAYER_VIDEO_PLAYER_HELPER_H

#ifdef __cplusplus
extern "C" {
#endif

void* videoHelperCreate(void);
int videoHelperDestroy(void* handle);
int videoHelperLoad(void* handle, const char* path, int mediaType, int playImmediately,
                    float startPosition);
int videoHelperUnload(void* handle);
int videoHelperIsPlayableOnTexture(void* handle);
int videoHelperIsPlayableFullscreen(void* handle);
int videoHelperSetVideoTextureID(void* handle, int textureID);
int videoHelperGetStatus(void* handle);
int videoHelperGetVideoWidth(void* handle);
int videoHelperGetVideoHeight(void* handle);
float videoHelperGetLength(void* handle);
int videoHelperPlay(void* handle, int fullScreen, float position);
int videoHelperPause(void* handle);
int videoHelperStop(void* handle);
int videoHelperUpdateVideoData(void* handle);
int videoHelperSeekTo(void* handle, float position);
float videoHelperGetCurrentPosition(void* handle);
int videoHelperSetVolume(void* handle, float volume);
int videoHelperReservedQuery(void* handle);
void videoHelperOnPause(void* handle);

#ifdef __cplusplus
}
#endif

#endif /* NATIVE_VIDEO_PLAYER_VIDEO_PLAYER_HELPER_H */
