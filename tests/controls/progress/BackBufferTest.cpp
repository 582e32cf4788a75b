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
    EXPECT_EQ(buffer.Width(), 610);
    EXPECT_EQ(buffer.Height(), 25);
    EXPECT_EQ(buffer.Ensure(300, 20), first);
    EXPECT_EQ(buffer.Ensure(610, 25), first);
    EXPECT_EQ(opened, 1);
    buffer.Ensure(100, 40);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(buffer.Width(), 100) << "a replacement has exactly the requested size";
    EXPECT_EQ(buffer.Height(), 40);
    buffer.Free();
    EXPECT_EQ(buffer.Dc(), nullptr);
    EXPECT_EQ(buffer.Width(), 0);
}

TEST(BackBuffer, NoDisplayMeansNoBuffer) {
    BackBuffer buffer([] { return HDC{}; });
    EXPECT_EQ(buffer.Ensure(610, 25), nullptr);
    EXPECT_EQ(buffer.Width(), 0);
    buffer.Blit(nullptr, 0, 0, 0, 0, 0, 0);  // nothing to copy, nothing happens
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
