#include "app/Form1Design.h"

#include "app/Form1Layout.h"

namespace tarvo::app {

namespace {

std::shared_ptr<host::StdFont> DesignFont(const FontDesign& design) {
    host::FontDescription description;
    description.name = design.face;
    description.size = design.points;
    description.charset = design.charSet;
    return host::StdFont::Create(description);
}

}  // namespace

host::PropertyBag XP_ProgressBar1DesignBag() {
    const auto font = DesignFont(kProgressFont);

    host::PropertyBag bag;
    bag.WriteFont(L"Font", font.get());
    bag.WriteProperty(L"BrushStyle", std::int32_t{0}, std::int32_t{4});
    bag.WriteProperty(L"Color", std::int32_t{0x0000FF00});
    bag.WriteProperty(L"Max", std::int32_t{2100}, std::int32_t{100});
    bag.WriteProperty(L"Scrolling", std::int32_t{9}, std::int32_t{0});
    bag.WriteProperty(L"Value", std::int32_t{1}, std::int32_t{0});
    return bag;
}

host::PropertyBag Command1DesignBag() {
    const auto font = DesignFont(kCommandFont);

    constexpr std::int32_t kTrue = -1;
    host::PropertyBag bag;
    bag.WriteProperty(L"ButtonStyle", std::int32_t{3});
    bag.WriteFont(L"Font", font.get());
    bag.WriteProperty(L"BackColor", std::int32_t{0x00E3E3E3});
    bag.WriteProperty(L"Caption", L"FIX");
    bag.WriteProperty(L"HandPointer", kTrue);
    bag.WriteProperty(L"PictureEffectOnOver", std::int32_t{0});
    bag.WriteProperty(L"PictureEffectOnDown", std::int32_t{0});
    bag.WriteProperty(L"CaptionEffects", std::int32_t{0});
    bag.WriteProperty(L"TooltipTitle", L"Tarvo USB Fix");
    bag.WriteProperty(L"ToolTip", L"Fast Fix Registry & USB");
    bag.WriteProperty(L"TooltipIcon", std::int32_t{1});
    bag.WriteProperty(L"TooltipType", std::int32_t{1});
    bag.WriteProperty(L"TooltipBackColor", std::int32_t{0});
    bag.WriteProperty(L"ColorScheme", std::int32_t{2});
    return bag;
}

}  // namespace tarvo::app
