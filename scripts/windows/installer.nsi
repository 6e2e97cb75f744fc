; Fablotin's French installer, made by scripts/windows/build.sh:
;   makensis -DVERSION=1.0.0 -DSOURCE=<portable folder> -DICON=<.ico> -DOUTFILE=<setup.exe> installer.nsi
; The portable folder goes to Program Files; pupils' stories then go to their
; Documents\Fablotin folder, the program's own fallback for a folder it
; cannot write (a teacher may choose another in the teacher's space).
; The uninstaller removes what was installed, and nothing a teacher added.
; A 64-bit installer for a 64-bit program (and Wine without its 32-bit part runs it).
Target amd64-unicode
!include "MUI2.nsh"

Name "Fablotin"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Fablotin"
InstallDirRegKey HKLM "Software\Fablotin" "InstallDir"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1036 "ProductName" "Fablotin"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation de Fablotin"
VIAddVersionKey /LANG=1036 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "LegalCopyright" "© 2026 Les développeurs de Fablotin"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\Fablotin.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Lancer Fablotin"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Fablotin"

Function .onInit
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Fablotin"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r "${SOURCE}/*"
  WriteUninstaller "$INSTDIR\Désinstaller Fablotin.exe"

  CreateDirectory "$SMPROGRAMS\Fablotin"
  CreateShortCut "$SMPROGRAMS\Fablotin\Fablotin.lnk" "$INSTDIR\Fablotin.exe"
  CreateShortCut "$SMPROGRAMS\Fablotin\Espace enseignant.lnk" "$INSTDIR\Fablotin.exe" "--enseignant"
  CreateShortCut "$SMPROGRAMS\Fablotin\Désinstaller Fablotin.lnk" "$INSTDIR\Désinstaller Fablotin.exe"

  WriteRegStr HKLM "Software\Fablotin" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Fablotin"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Les développeurs de Fablotin"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Fablotin.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Désinstaller Fablotin.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Désinstaller Fablotin.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  ; The files and folders installed, listed by build.sh from the portable folder.
  !include "${SOURCE}/../installed-files.nsh"
  Delete "$INSTDIR\Désinstaller Fablotin.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Fablotin\Fablotin.lnk"
  Delete "$SMPROGRAMS\Fablotin\Espace enseignant.lnk"
  Delete "$SMPROGRAMS\Fablotin\Désinstaller Fablotin.lnk"
  RMDir "$SMPROGRAMS\Fablotin"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "Software\Fablotin"
SectionEnd
