#pragma once
// How many GDI objects this process holds, for leak tests.
namespace tarvo::testing {

// GetGuiResources(GR_GDIOBJECTS) where the platform implements it. Wine's answers 0, so there the
// objects are counted in the process's GDI handle table (the PEB's GdiSharedHandleTable, which Wine
// keeps per process with the Windows entry layout).
long GdiObjectCount();

}  // namespace tarvo::testing
