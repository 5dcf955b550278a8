#pragma once

#include <string>
#include <vector>

#include "Dsp.h"

namespace audio {

struct Track {
    std::string name;
    Stereo samples;
};

struct Sound {
    std::string name;
    Mono samples;
    double peakDb;  // level the sound is normalised to
};

std::vector<Track> renderMusic();
std::vector<Sound> renderSounds();

}  // namespace audio
