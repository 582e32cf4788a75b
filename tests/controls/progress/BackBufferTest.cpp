#include <gtest/gtest.h>

#include "DibCanvas.h"
#include "controls/progress/BackBuffer.h"

using tarvo::controls::BackBuffer;
using tarvo::host::UniqueBrush;
using tarvo::testing::DibCanvas;

TEST(BackBuffer, IsMadeOnceAndReplacedOnlyWhenOutgrown) {
    int opened = 0;
    BackBuffer buffer([&] {
        ++opened;
        return CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
    });
    EXPECT_EQ(buffer.Ensure(0, 25), nullptr) << "no buffer for an empty size";
    const HDC first = buffer.Ensure(610, 25);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(buffer.Ensure(300, 20) == first && buffer.Ensure(610, 25) == first && opened == 1);
    buffer.Ensure(100, 40);
    EXPECT_TRUE(opened == 2 && buffer.Width() == 100 && buffer.Height() == 40) << "a replacement: the size asked for";
    buffer.Free();
    EXPECT_TRUE(buffer.Dc() == nullptr && buffer.Width() == 0);
}

TEST(BackBuffer, BlitCopiesTheBufferSizeForWidthsBelowOne) {
    BackBuffer buffer;
    ASSERT_NE(buffer.Ensure(8, 4), nullptr);
    const RECT all{0, 0, 8, 4};
    const UniqueBrush red(CreateSolidBrush(0x0000FF));
    FillRect(buffer.Dc(), &all, red.Get());
    DibCanvas target(16, 16);
    const RECT whole = target.Client();
    FillRect(target.Dc(), &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    buffer.Blit(target.Dc(), 0, 0, 0, -1, 2, 3);
    EXPECT_EQ(target.Pixel(2, 3), 0x0000FFu);
    EXPECT_EQ(target.Pixel(9, 6), 0x0000FFu);
    EXPECT_EQ(target.Pixel(10, 6), 0xFFFFFFu);
    EXPECT_EQ(target.Pixel(9, 7), 0xFFFFFFu);
}
