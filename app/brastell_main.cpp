// Brastell: the main program.
#include "app/run_application.h"

int main(int argc, char** argv) {
  return harvanta::RunApplication(argc, argv);
}
