/*
 * Fades linearly: start() sets the course and advance() adds time to it.
 */
#include "item/frame/OpacityFade.h"

int OpacityFade::start(int64_t target, int64_t time, int current) {
    _target = clampLevel(target);
    _start = current;
    _elapsed = 0;
    _length = time > 0 ? time : 0;
    return _length > 0 ? current : int(_target);
}

int OpacityFade::advance(int64_t tm) {
    if (tm > 0) _elapsed += tm;
    if (_elapsed >= _length) {
        _length = 0;
        return int(_target);
    }
    // From 200 to 100 over 50 ms, 20 ms gives 160.
    return int(_start + (_target - _start) * _elapsed / _length);
}
