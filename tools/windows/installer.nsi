; The Windows installer of Xinglan Draw (makensis, run by tools/windows/build.sh
; with VERSION, SOURCE = the portable folder, OUTFILE and ICON defined).
; Installs for the current user only, without administrator rights:
;   %LOCALAPPDATA%\Programs\xinglan-draw\bin\     the program, its DLLs and plugins
;   %LOCALAPPDATA%\Programs\xinglan-draw\share\xinglan-draw\   the starter data
; The program keeps the user's lists, settings and results in its data folder
; (%LOCALAPPDATA%\xinglan-draw, filled from the starter data at the first
; start) and on the desktop; the uninstaller removes the program and leaves those.
; Check-in from phones listens on the venue's network: an installer run as
; administrator (elevated) lets the program in through Windows' firewall on
; private networks only; run as a user it cannot, and Windows asks the first
; time the program listens (the README's organiser section says what to click).
; A 64-bit installer for the 64-bit program (Unicode): it also runs under
; Debian's 64-bit Wine alone, where CI tests it (tools/windows/installer-test.sh).
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma

!define NAME "星澜转盘抽奖"
!define FIREWALL_RULE "星澜抽奖 手机签到"
!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\xinglan-draw"

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$LOCALAPPDATA\Programs\xinglan-draw"
InstallDirRegKey HKCU "${KEY}" "InstallLocation"
ShowInstDetails show

!include "MUI2.nsh"
!include "LogicLib.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\bin\xinglan-draw.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

Section "Install"
  SetShellVarContext current
  ; The program files are replaced as a whole (an update leaves no file of
  ; the older build); the data folders live elsewhere. Only a folder that
  ; holds the program is cleared: a chosen folder may have a bin of its own.
  ${If} ${FileExists} "$INSTDIR\bin\xinglan-draw.exe"
    RMDir /r "$INSTDIR\bin"
    RMDir /r "$INSTDIR\share\xinglan-draw"
  ${EndIf}
  SetOutPath "$INSTDIR\bin"
  File "${SOURCE}/xinglan-draw.exe"
  File "${SOURCE}/qt.conf"
  File "${SOURCE}/*.dll"
  File /r "${SOURCE}/plugins"
  File /r "${SOURCE}/translations"
  File "/oname=xinglan-draw.ico" "${ICON}"
  ; The starter data: copied into the user's data folder at the first start.
  SetOutPath "$INSTDIR\share\xinglan-draw"
  File /r /x "*.exe" /x "*.dll" /x "qt.conf" /x "plugins" /x "translations" "${SOURCE}/*"
  SetOutPath "$INSTDIR\bin"

  CreateDirectory "$SMPROGRAMS\${NAME}"
  CreateShortcut "$SMPROGRAMS\${NAME}\${NAME}.lnk" "$INSTDIR\bin\xinglan-draw.exe" "" "$INSTDIR\bin\xinglan-draw.ico"
  CreateShortcut "$SMPROGRAMS\${NAME}\卸载 ${NAME}.lnk" "$INSTDIR\uninstall.exe"
  CreateShortcut "$DESKTOP\${NAME}.lnk" "$INSTDIR\bin\xinglan-draw.exe" "" "$INSTDIR\bin\xinglan-draw.ico"

  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKCU "${KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKCU "${KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${KEY}" "Publisher" "Xinglan Draw"
  WriteRegStr HKCU "${KEY}" "DisplayIcon" "$INSTDIR\bin\xinglan-draw.ico"
  WriteRegStr HKCU "${KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegDWORD HKCU "${KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${KEY}" "NoRepair" 1

  ; netsh needs an elevated installer; otherwise nothing is tried. Named by
  ; its full path: an elevated installer never runs a netsh.exe that lies
  ; beside it in a downloads folder.
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 == "Admin"
    nsExec::ExecToLog '"$SYSDIR\netsh.exe" advfirewall firewall delete rule name="${FIREWALL_RULE}"'
    Pop $0
    nsExec::ExecToLog '"$SYSDIR\netsh.exe" advfirewall firewall add rule name="${FIREWALL_RULE}" dir=in action=allow program="$INSTDIR\bin\xinglan-draw.exe" profile=private enable=yes'
    Pop $0
    DetailPrint "防火墙规则“${FIREWALL_RULE}”（仅专用网络）：$0"
  ${EndIf}
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  ; Only what the installer put there: the user's lists, settings and results
  ; (the data folder and the desktop files) stay.
  Delete "$DESKTOP\${NAME}.lnk"
  RMDir /r "$SMPROGRAMS\${NAME}"
  RMDir /r "$INSTDIR\bin"
  RMDir /r "$INSTDIR\share\xinglan-draw"
  RMDir "$INSTDIR\share"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${KEY}"
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 == "Admin"
    nsExec::ExecToLog '"$SYSDIR\netsh.exe" advfirewall firewall delete rule name="${FIREWALL_RULE}" program="$INSTDIR\bin\xinglan-draw.exe"'
    Pop $0
  ${EndIf}
SectionEnd
