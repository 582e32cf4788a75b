// Font and picture objects and colour translation.
#include <gtest/gtest.h>

#include <windows.h>
#include <olectl.h>

#include <ios>
#include <stdexcept>
#include <vector>

#include "host/ColorTranslation.h"
#include "host/StdFont.h"
#include "host/StdPicture.h"

using namespace tarvo::host;

TEST(StdFont, NotifiesSubscribersOfRealChangesOnly) {
    const auto font = StdFont::Create();
    int calls = 0;
    {
        const FontSubscription subscription = font->Subscribe([&] { ++calls; });
        font->Size(12);
        font->Bold(true);
        font->Bold(true);  // unchanged: no notification
        font->Name(font->Name());
        EXPECT_EQ(calls, 2);
        EXPECT_TRUE(font->Bold());
        LOGFONTW logFont{};
        GetObjectW(font->Handle(), sizeof logFont, &logFont);
        EXPECT_EQ(logFont.lfWeight, FW_BOLD) << "a change makes a new handle";
    }
    font->Italic(true);
    EXPECT_EQ(calls, 2) << "a dropped subscription hears nothing";
    FontSubscription outliving = StdFont::Create()->Subscribe([] {});
    outliving.Reset();  // the font is gone: nothing to unsubscribe from
}

TEST(StdFont, DescriptionSurvivesALogFont) {
    const FontDescription original{L"Tahoma", 12, FW_BOLD, true, false, true, ANSI_CHARSET};
    const FontDescription back = FontDescription::FromLogFont(original.ToLogFont(96), 96);
    EXPECT_EQ(back, original);
}

TEST(StdPicture, KeepsItsPixelsThroughANativeBitmap) {
    const StdPicture picture(3, 2, {1, 2, 3, 0x00FF0000, 0x0000FF00, 0x000000FF});
    ASSERT_NE(picture.Handle(), nullptr);
    const auto copy = StdPicture::FromBitmap(picture.Handle());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Pixels(), picture.Pixels());
    EXPECT_EQ(StdPicture::FromBitmap(nullptr), nullptr);
}

TEST(StdPicture, RefusesPixelsThatDoNotMatchItsSize) {
    EXPECT_THROW(StdPicture(2, 2, {1, 2, 3}), std::invalid_argument);
    EXPECT_THROW(StdPicture(0, 0, {}), std::invalid_argument);
}

TEST(ColorTranslation, AnswersAsOleAutomationDoesForEveryKindOfValue) {
    // RGB values, palette references, every system-colour index around the classic range's end, and
    // values with bits that make them invalid.
    std::vector<OleColor> colors = {0x00000000u, 0x00FFFFFFu, 0x00123456u, 0x01000005u, 0x02123456u, 0x03000000u,
                                    0x800000FFu, 0x80000100u, 0x8000FFFFu, 0x80FF0005u, 0x81000005u, 0xFF000000u, 0xFFFFFFFFu};
    for (OleColor index = 0; index < 0x20; ++index) colors.push_back(kSystemColorFlag | index);
    for (const OleColor color : colors) {
        COLORREF expected = 0;
        const bool translated = SUCCEEDED(OleTranslateColor(color, nullptr, &expected));
        EXPECT_EQ(TranslateColor(color), translated ? static_cast<OleColor>(expected) : kInvalidColor) << std::hex << color;
    }
}
