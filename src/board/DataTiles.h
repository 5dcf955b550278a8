// Per-number tile counters of the loaded picture, in order of first appearance.
#pragma once

struct DataTiles {
    int Number = 0;
    int Painted = 0;
    int NotPainted = 0;
};
