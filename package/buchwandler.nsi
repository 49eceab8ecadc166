; The installer of BUCHWANDLER for one kind of Windows. scripts/package.sh passes
;   VERSION  the project's version (CMakeLists.txt), e.g. 1.0.0
;   ARCH     x64 or x86
;   STAGE    the folder that holds the program's files
;   OUTFILE  the installer to write
; It installs into the Programs folder, puts the program and its manual into the start menu
; for all users and registers an uninstaller with version and publisher. /S installs and
; uninstalls without asking.

Unicode true
!if "${ARCH}" == "x64"
  Target amd64-unicode
!else
  Target x86-unicode
!endif
SetCompressor /SOLID lzma

!define PRODUCT "BUCHWANDLER"
!define PUBLISHER "Buchwandler-Projekt"
!define UNINSTALLER "Deinstallieren.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\BUCHWANDLER"
!define MENU_FOLDER "$SMPROGRAMS\BUCHWANDLER"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel admin
!if "${ARCH}" == "x64"
  InstallDir "$PROGRAMFILES64\BUCHWANDLER"
!else
  InstallDir "$PROGRAMFILES\BUCHWANDLER"
!endif

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1031 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1031 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1031 "FileDescription" "Installation von ${PRODUCT} ${VERSION}"
VIAddVersionKey /LANG=1031 "FileVersion" "${VERSION}.0"
VIAddVersionKey /LANG=1031 "ProductVersion" "${VERSION}.0"
VIAddVersionKey /LANG=1031 "LegalCopyright" "Copyright © 2006 ${PUBLISHER}"

!include "MUI2.nsh"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\LIESMICH.txt"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

; The 64-bit installer writes the 64-bit view of the registry; both install for all users.
!macro Context
  !if "${ARCH}" == "x64"
    SetRegView 64
  !endif
  SetShellVarContext all
!macroend

Function .onInit
  !insertmacro Context
FunctionEnd

Function un.onInit
  !insertmacro Context
FunctionEnd

Section "BUCHWANDLER"
  SetOutPath "$INSTDIR"
  File "${STAGE}/BUCHWANDLER.EXE"
  File "${STAGE}/kartei.dll"
  File "${STAGE}/banner1.txt"
  File "${STAGE}/anleitung.txt"
  File "${STAGE}/buchwandler-cli.exe"
  File "${STAGE}/LIESMICH.txt"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  CreateDirectory "${MENU_FOLDER}"
  CreateShortcut "${MENU_FOLDER}\BUCHWANDLER.lnk" "$INSTDIR\BUCHWANDLER.EXE"
  CreateShortcut "${MENU_FOLDER}\Anleitung.lnk" "$INSTDIR\anleitung.txt"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\BUCHWANDLER.EXE,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes what the installer put there. The settings (BUCHWANDLER.INI) belong to the user and
; stay, as do files of the user's own in the program folder.
Section "Uninstall"
  Delete "$INSTDIR\BUCHWANDLER.EXE"
  Delete "$INSTDIR\kartei.dll"
  Delete "$INSTDIR\banner1.txt"
  Delete "$INSTDIR\anleitung.txt"
  Delete "$INSTDIR\buchwandler-cli.exe"
  Delete "$INSTDIR\LIESMICH.txt"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"

  Delete "${MENU_FOLDER}\BUCHWANDLER.lnk"
  Delete "${MENU_FOLDER}\Anleitung.lnk"
  RMDir "${MENU_FOLDER}"

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
