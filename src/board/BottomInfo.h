// Layout of the palette bar, in canvas units.
#pragma once

struct BottomInfo {
    float width = 0;   // page width
    int numGrids = 0;  // number of pages
    int column = 0;
    int row = 0;
    float cellSize = 0;
};
