// Seeds of the texture-controller fuzz target: every procedure type on a
// small image, with the channel lists in each form, distortion on and off,
// grid sizes out of range and odd frame times.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSeeds.h"

namespace {

// The header of an input: sides, bytes a texel, frame time and updates.
std::string Header(int width, int height, int bytesPerPixel, float frameTime, int updates)
{
    std::string header;
    header += static_cast<char>(width - 1);
    header += static_cast<char>(height - 1);
    header += static_cast<char>(bytesPerPixel - 1);
    char time[4];
    std::memcpy(time, &frameTime, sizeof time);
    header.append(time, sizeof time);
    header += static_cast<char>(updates);
    return header;
}

std::vector<std::string> TextureControllerSeeds()
{
    return {
        Header(16, 16, 4, 0.05f, 15) + "proceduretype water\nwaterwidth 7\nwaterheight 3\ndistort 1\n",
        Header(8, 8, 1, 0.05f, 6) + "proceduretype water\nwaterwidth 0\nspeed 1e30\nforcecyclespeed 1e38\n",
        Header(16, 8, 4, 0.04f, 10) + "proceduretype wave\ndistort 1\ndistortangle 0\ndistortionamplitude 1e9\n",
        Header(16, 16, 4, 0.1f, 12) + "proceduretype life\n",
        Header(5, 3, 2, 0.1f, 12) + "proceduretype life\n",
        Header(32, 16, 4, 0.3f, 8) + "proceduretype perlin\ndistort 1\nchannelscale 3\n0.5\n2\n1e20\n",
        Header(16, 16, 1, 0.05f, 15) + "proceduretype vandrel\nvandrelwidth 300\nvandrelheight -2\nisbumpmap 1\n",
        Header(8, 8, 4, 0.05f, 15) + "proceduretype vandrel\nspeed 1e38\n",
        Header(4, 4, 3, 0.25f, 10) + "proceduretype cycle\nnumx 2\nnumy 2\nfps 4\n",
        Header(4, 4, 3, 1e30f, 10) + "proceduretype cycle\nnumx 3\nfps 1e-30\n",
        Header(12, 12, 3, 0.05f, 4) + "proceduretype random\ndistort 1\nchanneltranslate\n0.5\n-1\nendlist\n",
        Header(16, 16, 4, 0.05f, 4) + "proceduretype random\nchannelscale2 0.5\nchanneltranslate3 2\n",
        Header(16, 16, 4, 0.05f, 4) + "proceduretype ringtexdistort\n",
        Header(16, 16, 3, 0.05f, 4) + "proceduretype ringtexdistort\n",
    };
}

} // namespace

ZEL_FUZZ_SEEDS("texture_controller", TextureControllerSeeds);
