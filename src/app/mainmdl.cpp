#include "app/mainmdl.h"

namespace tarvo::app {
bool InitCommonControlClasses() { return true; }
void Main(HINSTANCE, int) {}
int RunProgram(HINSTANCE, int) { return 0; }
}
