#include "app/Form1Design.h"

#include "app/Form1Layout.h"

namespace tarvo::app {

host::PropertyBag XP_ProgressBar1DesignBag() {
    host::FontDescription arial;
    arial.name = kProgressFont.face;
    arial.size = kProgressFont.points;
    arial.charset = kProgressFont.charSet;
    const auto font = host::StdFont::Create(arial);

    host::PropertyBag bag;
    bag.WriteFont(L"Font", font.get());
    bag.WriteProperty(L"BrushStyle", std::int32_t{0}, std::int32_t{4});
    bag.WriteProperty(L"Color", std::int32_t{0x0000FF00});
    bag.WriteProperty(L"Max", std::int32_t{2100}, std::int32_t{100});
    bag.WriteProperty(L"Scrolling", std::int32_t{9}, std::int32_t{0});
    bag.WriteProperty(L"Value", std::int32_t{1}, std::int32_t{0});
    return bag;
}

}  // namespace tarvo::app
