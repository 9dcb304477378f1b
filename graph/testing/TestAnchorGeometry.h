#pragma once
// The graph geometry the anchor tests measure against: a 600 x 400 window
// whose plot spans x 0..10 over pixels 60..560 and y 0..3 over pixels
// 340..40.
#include "graph/AnnotationAnchor.h"

inline AnchorGeometry TestAnchorGeometry()
{
    AnchorGeometry g;
    g.windowRight = 600;
    g.windowBottom = 400;
    g.plot = {60, 40, 560, 340};
    g.xMin = 0;
    g.xMax = 10;
    g.xMinPixel = 60;
    g.xPixelsPerUnit = 50;
    g.yMin = 0;
    g.yMax = 3;
    g.yMinPixel = 340;
    g.yPixelsPerUnit = 100;
    g.clamp = PixelClampForScreen(1920, 1080);
    return g;
}
