#include "core/message.h"

#include <gtest/gtest.h>

namespace {

TEST(Message, TheFileNameGoesWhereTheTextHoldsItsPlace) {
  const bw::Message message("Zugriff auf %1 wurde verwehrt.", "C:\\M\xFCller\\EV01");
  EXPECT_EQ(message.Shown(), "Zugriff auf C:\\M\xFCller\\EV01 wurde verwehrt.");
  // A file name holding the placeholder itself is put in as it is.
  EXPECT_EQ(bw::Message("%1 fehlt.", "/tmp/%1").Shown(), "/tmp/%1 fehlt.");
}

TEST(Message, ATextWithoutFileNameIsShownAsItIs) {
  // A booking's document number may hold anything, "%1" included.
  const bw::Message message("Die Buchung Nr. 1 (Beleg \x84R%1\x93) kann nicht exportiert werden.");
  EXPECT_FALSE(message.path);
  EXPECT_EQ(message.Shown(), message.text);
}

}  // namespace
