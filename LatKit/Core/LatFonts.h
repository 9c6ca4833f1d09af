#pragma once

// The typefaces bundled in the resource folder ":/Fonts".
struct LatFonts
{
    // Registers every ".ttf" file of ":/Fonts" for the process. ("register" is a C++ keyword.)
    static void registerFonts();
};
