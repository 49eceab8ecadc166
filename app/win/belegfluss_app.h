#pragma once
// The application object of BUCHWANDLER: runs the main dialog, whose closing ends the process.
#include "framework/application.h"

class CBelegflussApp : public fw::Application {
protected:
  bool InitInstance() override;
};
