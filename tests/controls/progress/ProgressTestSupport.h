#pragma once
// Models in the states the pixel tests draw, with the main window's caption font, and their pictures.
#include <cstdint>
#include <memory>
#include <string>

#include "controls/progress/DibCanvas.h"
#include "controls/progress/ProgressModel.h"
#include "controls/progress/ProgressPainter.h"

namespace tarvo::testing {

constexpr host::OleColor kGreen = 0x00FF00;
constexpr host::OleColor kRed = 0x0000FF;
constexpr host::OleColor kWhite = 0xFFFFFF;
constexpr host::OleColor kSilver = 0xC0C0C0;

inline controls::ProgressModel MakeModel(std::int32_t scrolling, std::int32_t max, std::int32_t value, host::OleColor color,
                                         std::wstring caption = L"") {
    controls::ProgressModel model;
    model.Font(host::StdFont::Create(host::FontDescription{L"Arial", 8.25}));
    model.Scrolling(scrolling);
    model.Max(max);
    model.Color(color);
    model.Value(value);
    model.ShowText(std::move(caption));
    return model;
}

// The same model standing upright.
inline controls::ProgressModel Upright(controls::ProgressModel model) {
    model.Orientation(1);
    return model;
}

// `model` drawn on a fresh w x h canvas.
inline std::unique_ptr<DibCanvas> Drawn(controls::ProgressModel model, int w, int h) {
    auto canvas = std::make_unique<DibCanvas>(w, h);
    controls::Redraw(canvas->Dc(), canvas->Client(), model);
    return canvas;
}

}  // namespace tarvo::testing
