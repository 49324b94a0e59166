// zeko: the PC program of the compensation regulator.
#include "app/Program.h"

#include "PackageVersion.h"  // written by the build for its commit

int main(int argc, char** argv) { return zeko::RunProgram(argc, argv, ZEKO_PACKAGE_VERSION); }
