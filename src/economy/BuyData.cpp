#include "economy/BuyData.h"

std::vector<BuyData> MakeOffers(TypeBooster type) {
    // Help packs cost twice as much gold (a little more for the biggest).
    const bool help = type == TypeBooster::Help;
    return {
        {type, true, 0, 3},
        {type, false, help ? 180 : 90, 6},
        {type, false, help ? 300 : 150, 12},
        {type, false, help ? 540 : 250, 24},
    };
}
