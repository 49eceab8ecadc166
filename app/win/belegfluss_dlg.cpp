/*
 * Runs the main dialog. On initialisation it starts the working database in the shared process
 * state and restores the remembered list choices from the profile. It then checks that the
 * required file lies beside the program, and widens the window by the side panel's width while
 * hiding the panel, so the panel's old area becomes a clickable link to the panel address. Clicks
 * on that area and the manual button go through openWithShell, and destroying the window calls
 * endProcess, so tests can replace both. A conversion builds a context from the current list
 * selections, the profile, the state and the date separator, and hands it to RunConversion.
 */
#include "app/win/belegfluss_dlg.h"

#include <shellapi.h>

#include <cstdlib>

#include "app/conversion.h"
#include "app/system_info.h"
#include "app/win/about_dlg.h"
#include "app/win/program_folder_files.h"
#include "app/win/win_user_interface.h"
#include "core/messages.h"
#include "core/paths.h"
#include "db/booking_schema.h"
#include "framework/data_exchange.h"
#include "framework/message_box.h"
#include "res/resource.h"

namespace {

constexpr int kPanelWidth = 83;    // pixels: the side panel's width, also what the dialog grows by
constexpr int kPanelHeight = 554;  // pixels

void ShellOpen(HWND owner, const std::string& file) {
  ShellExecuteA(owner, "open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// The mouse position comes as two 16-bit halves of lp; casting through short keeps negative
// coordinates negative instead of turning them into values near 65535.
POINT PointOf(LPARAM lp) {
  return POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
}

}  // namespace

// openWithShell and endProcess start as the real shell call and the real process exit; because
// they are public, a test can replace them after construction and before the dialog runs.
CBelegflussDlg::CBelegflussDlg(bw::Profile& profile, bw::ProcessState& state, HWND owner)
    : fw::Dialog(IDD_BUCHWANDLER_DIALOG, owner),
      openWithShell(ShellOpen),
      endProcess([](int exitCode) { std::exit(exitCode); }),
      profile_(profile),
      state_(state),
      panelAddress_(SidePanelAddress()),
      icon_(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME))) {}

CBelegflussDlg::~CBelegflussDlg() = default;

void CBelegflussDlg::DoDataExchange(fw::DataExchange& dx) {
  fw::DDX_Control(dx, IDC_OUTPUT_LIST, outputList_);
  fw::DDX_Control(dx, IDC_INPUT_LIST, inputList_);
  fw::DDX_Control(dx, IDC_SIDE_PANEL, sidePanel_);
  fw::DDX_Control(dx, IDC_LINK_INFO, infoLink_);
  fw::DDX_Control(dx, IDC_LINK_MAKER, makerLink_);
}

bool CBelegflussDlg::OnInitDialog() {
  fw::Dialog::OnInitDialog();

  // Every later step of the initialisation needs the database; on failure only the standard
  // message box is shown, and none of the steps below run.
  state_.workingDatabase = bw::StartWorkingDatabase(state_.databaseLibrary);
  if (state_.workingDatabase == nullptr) {
    fw::StandardMessageBox(bw::kDatabaseNotInitialised);
    return false;  // the dialog keeps its template layout
  }

  ConfigureMainDialogLinks(infoLink_, makerLink_);
  AddAboutCommand();
  SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));

  // A default of 0 selects each list's first entry when the profile holds no value yet.
  int input = profile_.GetInt("MAIN", "IN", 0);
  int output = profile_.GetInt("MAIN", "OUT", 0);
  // An index the list does not have leaves it without a selection.
  inputList_.Send(CB_SETCURSEL, static_cast<WPARAM>(input));
  outputList_.Send(CB_SETCURSEL, static_cast<WPARAM>(output));

  // Checked after the selections are restored and before the layout, so a missing file leaves the
  // window neither centred nor widened while the posted WM_CLOSE is pending.
  if (!RequiredFilePresent()) return false;

  LayOutPanelArea();
  // The focus goes to the first control, "Beenden". Moved there by the dialog manager rather
  // than by the system's default, it is also made the default button, which Wine needs to
  // let Enter press it.
  SendMessageA(Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetNextDlgTabItem(Handle(), nullptr, FALSE)), TRUE);
  // False so that the focus set explicitly just above is kept.
  return false;
}

void CBelegflussDlg::AddAboutCommand() {
  HMENU systemMenu = GetSystemMenu(Handle(), FALSE);
  if (systemMenu == nullptr) return;
  char text[256] = {};
  // Without the resource text, no menu entry is added at all, not even the separator.
  if (LoadStringA(GetModuleHandleA(nullptr), IDS_ABOUTBOX, text, sizeof text) <= 0) return;
  AppendMenuA(systemMenu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(systemMenu, MF_STRING, IDM_ABOUTBOX, text);
}

bool CBelegflussDlg::RequiredFilePresent() {
  std::string path = ProgramFolderFile(kRequiredFileName);
  if (FileExists(path.c_str())) return true;
  // The posted WM_CLOSE is handled only after this box has been closed; it ends the dialog, and
  // through WM_DESTROY it ends the process.
  fw::ShowMessageBox(Handle(), MissingFileMessage(path).Shown(), "Fehler", MB_OK | MB_ICONERROR);
  PostMessageA(Handle(), WM_CLOSE, 0, 0);
  return false;
}

void CBelegflussDlg::LayOutPanelArea() {
  // Centre on the work area of the screen.
  RECT work{}, window{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  GetWindowRect(Handle(), &window);
  int width = window.right - window.left;
  int height = window.bottom - window.top;
  // Example: a work area 1920 wide starting at 0 and a window 500 wide give x = (1920 - 500) / 2 =
  // 710; adding the work area's left edge covers a work area that does not start at 0.
  SetWindowPos(Handle(), nullptr, work.left + (work.right - work.left - width) / 2,
               work.top + (work.bottom - work.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

  // The panel is resized before its rectangle is read, so panelRect_ covers the full 83 by 554
  // pixels at the panel's template position.
  SetWindowPos(sidePanel_, nullptr, 0, 0, kPanelWidth, kPanelHeight, SWP_NOMOVE | SWP_NOZORDER);
  RECT panel{};
  GetWindowRect(sidePanel_, &panel);
  // Converts both corners from screen coordinates to the dialog's client coordinates, the system
  // in which OnMessage compares mouse positions against it.
  MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&panel), 2);
  panelRect_ = panel;

  GetWindowRect(Handle(), &window);
  // Widening after the centring keeps the left edge, so the window ends up shifted right of centre
  // by half the panel's width; the hidden panel's area still reacts to clicks and the cursor.
  MoveWindow(Handle(), window.left, window.top, window.right - window.left + kPanelWidth, window.bottom - window.top,
             TRUE);
  ShowWindow(sidePanel_, SW_HIDE);
}

bool CBelegflussDlg::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_SYSCOMMAND:
      // The system uses the low four bits of a system command's wp itself, so they are masked off
      // before the comparison.
      if ((wp & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about(Handle());
        about.DoModal();
        result = 0;
        return true;
      }
      return false;
    case WM_PAINT:
      if (!IsIconic(Handle())) return false;
      OnPaintMinimised();
      result = 0;
      return true;
    case WM_QUERYDRAGICON:
      result = reinterpret_cast<LRESULT>(icon_);
      return true;
    // endProcess normally never returns; a replacement that does return lets the default handling
    // of WM_DESTROY go on.
    case WM_DESTROY:
      // Closing ends the program; the working database is left as it is.
      endProcess(0);
      return false;
    case WM_LBUTTONDOWN: {
      POINT point = PointOf(lp);
      // The address opens on the button press, not on its release; returning false still lets the
      // default handling see the click.
      if (PtInRect(&panelRect_, point)) openWithShell(Handle(), panelAddress_);
      return false;
    }
    case WM_MOUSEMOVE:
      // WM_SETCURSOR carries no position, so the last point seen here in client coordinates is
      // kept for it, the same system panelRect_ uses.
      lastMousePoint_ = PointOf(lp);
      return false;
    case WM_SETCURSOR:
      if (PtInRect(&panelRect_, lastMousePoint_)) {
        SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)));  // the system's hand
        result = FALSE;
        return true;
      }
      return false;
    default:
      return fw::Dialog::OnMessage(msg, wp, lp, result);
  }
}

void CBelegflussDlg::OnPaintMinimised() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(Handle(), &paint);
  SendMessageA(Handle(), WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  RECT client{};
  GetClientRect(Handle(), &client);
  // Centres the icon in the minimised window's client area: with a client 36 pixels wide and a
  // 32-pixel icon, x = (36 - 32 + 1) / 2 = 2.
  int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
  int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
  DrawIcon(dc, x, y, icon_);
  EndPaint(Handle(), &paint);
}

bool CBelegflussDlg::OnCommand(int id, int code, HWND control) {
  if (code == BN_CLICKED && id == IDC_CONVERT) {
    OnConvert();
    return true;
  }
  if (code == BN_CLICKED && id == IDC_MANUAL) {
    OnManual();
    return true;
  }
  return fw::Dialog::OnCommand(id, code, control);
}

// Enter in a list or wherever no push button has the focus must not end the program.
void CBelegflussDlg::OnOK() {}

void CBelegflussDlg::OnConvert() {
  // CB_GETCURSEL gives -1 when a list has no selection; that value is passed on to RunConversion
  // unchanged.
  int input = static_cast<int>(inputList_.Send(CB_GETCURSEL));
  int output = static_cast<int>(outputList_.Send(CB_GETCURSEL));
  // SystemInfo is read anew for each conversion, and only the first character of its date
  // separator goes into the context.
  const SystemInfo info;
  bw::WinUserInterface ui(Handle());
  bw::ConversionContext context{ui, profile_, state_, info.dateSeparator[0], 0};
  bw::RunConversion(context, input, output);
}

// Opened with a null owner; the manual's path is built anew from the program folder each time and
// handed to the shell without checking that the file exists.
void CBelegflussDlg::OnManual() { openWithShell(nullptr, ProgramFolderFile(kManualFileName)); }
