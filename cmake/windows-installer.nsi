; The Windows installer: the programs under Program Files, a Start-menu
; entry for the window, and an uninstaller listed among the installed
; programs. The program folder holds only what is installed: the programs
; cannot write there and work in %LOCALAPPDATA%\Travesa instead.
;
; makensis -DVERSION=<major.minor> -DSTAGE=<folder with README.txt>
;          -DPROGRAMS=<installer-programs.nsh> -DOUTFILE=<setup.exe>
;          -DICON=<the program's .ico>
; PROGRAMS (written by the build from its list of programs) gives the macros
; InstallPrograms and RemovePrograms, and defines WINDOW_PROGRAM when the
; window is among them.
;
; Silent use: setup.exe /S [/D=FOLDER]; uninstall.exe /S.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "${PROGRAMS}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Travesa"
!define SHORTCUT "$SMPROGRAMS\Travesa para Quorel.lnk"

!define PUBLISHER "Halvane"

Name "Travesa ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Travesa"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
; The program's own name at the foot of the pages, not the installer tool's.
BrandingText "Travesa ${VERSION}"

; The setup program's version, as the programs carry theirs.
VIProductVersion "${VERSION}.0.0"
VIFileVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "Instalador de Travesa para Quorel"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "ProductName" "Travesa"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Spanish"

Section
  SetOutPath "$INSTDIR"
  !insertmacro InstallPrograms
  File "${STAGE}\README.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; For every user, as the programs are.
  SetShellVarContext all
  !ifdef WINDOW_PROGRAM
    CreateShortcut "${SHORTCUT}" "$INSTDIR\travesa.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\travesa.exe"
  !endif
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Travesa ${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  !insertmacro RemovePrograms
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\uninstall.exe"
  ; The working folders the programs make beside themselves when they can
  ; write there (an install outside Program Files).
  RMDir /r "$INSTDIR\Plode"
  RMDir /r "$INSTDIR\Temp"
  ; Only when empty: whatever else is there is not ours to remove.
  RMDir "$INSTDIR"

  SetShellVarContext all
  Delete "${SHORTCUT}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
