// Writes the title frame as the program shows it (the picture with its text cells cleared)
// to the file named by its argument, as a binary PPM of the 16 colours' RGB values, so that
// the browser tests can compare the page's canvas with it pixel for pixel.
#include <cstdio>
#include <fstream>
#include <string>

#include "console/frame_palette.hpp"
#include "title/title_frame.hpp"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.ppm\n", argv[0]);
        return 2;
    }
    brelko::GraphicsFrame frame = brelko::drawTitleFrame();
    brelko::clearTextCells(frame);
    std::string ppm = "P6\n" + std::to_string(brelko::GraphicsFrame::kWidth) + " " +
                      std::to_string(brelko::GraphicsFrame::kHeight) + "\n255\n";
    for (int y = 0; y < brelko::GraphicsFrame::kHeight; ++y) {
        for (int x = 0; x < brelko::GraphicsFrame::kWidth; ++x) {
            const brelko::Rgb& colour = brelko::kFramePalette[frame.pixel(x, y)];
            ppm += static_cast<char>(colour.red);
            ppm += static_cast<char>(colour.green);
            ppm += static_cast<char>(colour.blue);
        }
    }
    std::ofstream file(argv[1], std::ios::binary);
    file << ppm;
    return file.good() ? 0 : 1;
}
