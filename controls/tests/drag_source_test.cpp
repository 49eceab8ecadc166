// The data object that carries a dragged link, and a whole drag through the platform's OLE
// loop onto a real drop target.
#include "controls/drag_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/hyperlink_ctrl.h"
#include "framework/window.h"
#include "testing/win/link_test_host.h"

using linktest::At;
using linktest::CenterOf;
using linktest::NotifyRecorder;
using linktest::PumpUntil;

namespace {

// Registered by name, so this is the same format id that UrlClipboardFormat gives for the same
// name; registering a name a second time returns the first id.
const UINT kFormat = RegisterClipboardFormatA("UniformResourceLocator");

// Builds a request for content of the given format carried in global memory, with -1 asking for
// all of the data. Each refused case below changes one field from these defaults, so it fails on
// that field alone.
FORMATETC Format(UINT format = kFormat, DWORD tymed = TYMED_HGLOBAL, DWORD aspect = DVASPECT_CONTENT) {
  return FORMATETC{static_cast<CLIPFORMAT>(format), nullptr, aspect, -1, tymed};
}

// Reads only up to the first zero byte, so it depends on the block ending in a zero; the extra
// byte PrepareDragBlock adds after the text supplies it.
std::string Text(HGLOBAL block) {
  std::string text(static_cast<const char*>(GlobalLock(block)));
  GlobalUnlock(block);
  return text;
}

// The cases expect QueryGetData to accept a request when the format and the aspect match and the
// medium set contains global memory. Each kind of mismatch gets its own error code.
TEST(BlockDataObject, OffersItsBlockOnlyUnderItsFormatAsGlobalMemory) {
  IDataObject* data = controls::CreateBlockDataObject(kFormat, CHyperLinkCtrl::PrepareDragBlock("https://a.example"));
  const struct {
    const char* name;
    FORMATETC format;
    HRESULT expected;
  } cases[] = {
      {"its format", Format(), S_OK},
      {"any medium that includes memory", Format(kFormat, TYMED_HGLOBAL | TYMED_ISTREAM), S_OK},
      {"another format", Format(CF_TEXT), DV_E_FORMATETC},
      {"a stream only", Format(kFormat, TYMED_ISTREAM), DV_E_TYMED},
      {"an icon aspect", Format(kFormat, TYMED_HGLOBAL, DVASPECT_ICON), DV_E_DVASPECT},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(data->QueryGetData(&c.format), c.expected);
  }

  // Each receiver gets its own copy to release; the object keeps the original.
  FORMATETC format = Format();
  STGMEDIUM first{}, second{};
  ASSERT_EQ(data->GetData(&format, &first), S_OK);
  ASSERT_EQ(data->GetData(&format, &second), S_OK);
  EXPECT_EQ(first.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
  // Different handles of equal size show that each GetData hands out a whole copy of the block,
  // not the handle the object keeps.
  EXPECT_NE(first.hGlobal, second.hGlobal);
  EXPECT_EQ(Text(first.hGlobal), "https://a.example");
  EXPECT_EQ(GlobalSize(first.hGlobal), GlobalSize(second.hGlobal));
  ReleaseStgMedium(&first);
  // The second copy is still readable after the first was released, so the copies share no memory.
  EXPECT_EQ(Text(second.hGlobal), "https://a.example");
  ReleaseStgMedium(&second);

  IEnumFORMATETC* formats = nullptr;
  ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
  // Room for two entries lets an unexpected second format show up in count.
  FORMATETC listed[2]{};
  ULONG count = 0;
  formats->Next(2, listed, &count);
  formats->Release();
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(listed[0].cfFormat, kFormat);
  // A count of 0 here shows that, once the enumerator was released, the test held the only
  // reference to the object.
  EXPECT_EQ(data->Release(), 0u);
}

// With a null block the object acts as if it had no format: QueryGetData refuses, GetData fails,
// and the enumeration succeeds but is empty.
TEST(BlockDataObject, WithoutABlockOffersNothing) {
  IDataObject* data = controls::CreateBlockDataObject(kFormat, nullptr);
  FORMATETC format = Format();
  STGMEDIUM medium{};
  EXPECT_EQ(data->QueryGetData(&format), DV_E_FORMATETC);
  EXPECT_NE(data->GetData(&format, &medium), S_OK);
  IEnumFORMATETC* formats = nullptr;
  ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
  FORMATETC listed{};
  ULONG count = 0;
  formats->Next(1, &listed, &count);
  formats->Release();
  EXPECT_EQ(count, 0u);
  data->Release();
}

// A window that accepts links dropped on it and keeps the web address it got. Entering it lets
// the left button go, so the drag loop drops right there.
class LinkDropTarget final : public IDropTarget {
public:
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget)) {
      *out = static_cast<IDropTarget*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // Fixed counts, because the object lives on the test's stack and must never be deleted through
  // Release.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  // Narrows the effect to linking and injects a left-button release. The drag loop watches the
  // real button, so it then drops at once on this window.
  STDMETHODIMP DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override {
    ++entered;
    *effect &= DROPEFFECT_LINK;
    INPUT release{};
    release.type = INPUT_MOUSE;
    release.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &release, sizeof release);
    return S_OK;
  }
  // The same narrowing keeps the effect the loop reports at DROPEFFECT_LINK.
  STDMETHODIMP DragOver(DWORD, POINTL, DWORD* effect) override {
    *effect &= DROPEFFECT_LINK;
    return S_OK;
  }
  STDMETHODIMP DragLeave() override { return S_OK; }
  // Keeps the address only when the data offers it under the web-address format, and releases the
  // medium once the text is copied.
  STDMETHODIMP Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    FORMATETC format = Format();
    STGMEDIUM medium{};
    if (data->GetData(&format, &medium) == S_OK) {
      dropped = Text(medium.hGlobal);
      ReleaseStgMedium(&medium);
    }
    *effect &= DROPEFFECT_LINK;
    return S_OK;
  }

  int entered = 0;
  std::string dropped;
};

// OLE must be initialised on this thread before RegisterDragDrop and the drag loop can run. The
// inner block ends every window and registration before OleUninitialize.
TEST(LinkDrag, DropsTheAddressOnATargetThroughTheOleLoop) {
  ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
  {
    fw::PreTranslateScope scope;
    NotifyRecorder parent(40, 40, 300, 60);
    NotifyRecorder target(40, 300, 300, 200);
    LinkDropTarget dropTarget;
    // Without this registration the loop would find no drop target under the pointer.
    ASSERT_EQ(RegisterDragDrop(target.Handle(), &dropTarget), S_OK);

    CHyperLinkCtrl link;
    // No drag loop is set here, so the link runs the platform's loop.
    ASSERT_TRUE(link.Create(0, "BUTTON", "", WS_CHILD | WS_VISIBLE, 5, 5, 200, 24, parent.Handle(), 1000));
    SendMessageA(link.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    link.SetLinkUrl("https://www.elster.de");
    link.SetLinkText("ELSTER");
    const POINT press = CenterOf(link.TextRect());

    // The pointer is over the target with the left button held, as in the middle of a drag.
    RECT over;
    GetWindowRect(target.Handle(), &over);
    // The loop ends when the real left button is up. Holding the button here keeps the drag alive
    // until DragEnter lets it go, and PumpUntil waits until the thread's key state shows the
    // press.
    SetCursorPos((over.left + over.right) / 2, (over.top + over.bottom) / 2);
    INPUT hold{};
    hold.type = INPUT_MOUSE;
    hold.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    SendInput(1, &hold, sizeof hold);
    PumpUntil([] { return (GetKeyState(VK_LBUTTON) & 0x8000) != 0; });

    // SendMessage returns only after the drag that the mouse move starts has ended, so the checks
    // below see its outcome.
    SendMessageA(link.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(press));
    SendMessageA(link.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(press.x + 30, press.y + 30));

    EXPECT_EQ(dropTarget.entered, 1);
    EXPECT_EQ(dropTarget.dropped, "https://www.elster.de");
    ASSERT_EQ(parent.Count(HLN_ENDDRAG), 1);
    // The end-of-drag record carries the effect the drop target left in place.
    EXPECT_EQ(parent.notifications.back().value, static_cast<int32_t>(DROPEFFECT_LINK));
    EXPECT_FALSE(link.State() & (CHyperLinkCtrl::kButtonDown | CHyperLinkCtrl::kPressOnText));
    // The registration is revoked while the target window still exists.
    RevokeDragDrop(target.Handle());
    DestroyWindow(link.Handle());
  }
  OleUninitialize();
}

}  // namespace
