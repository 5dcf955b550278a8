// ZoomVar: the camera-zoom component's last zoom value (before clamping) and
// its limits at that time; 0 until first written.
#pragma once

struct ZoomVar {
    static inline float zoom = 0;
    static inline float zoomMin = 0;
    static inline float zoomMax = 0;
    static void Reset() { zoom = zoomMin = zoomMax = 0; }
};
