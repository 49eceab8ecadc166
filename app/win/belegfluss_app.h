#pragma once
// The application object of BUCHWANDLER: runs the main dialog, whose closing ends the process.
#include "framework/application.h"
#include "kne/conversion_context.h"

class CBelegflussApp : public fw::Application {
protected:
  bool InitInstance() override;

private:
  // The binding, the working database and the choices kept between conversions: they live as
  // long as the application object, so the static clean-up at the end releases the library.
  bw::ProcessState state_;
};
