; The Windows installer of Veltrin, made on Linux by scripts/windows.sh with
; Debian's makensis:
;
;   makensis -DVERSION=1.0.0.1 -DSTAGE=/path/to/folder -DFILES=files.nsh
;            -DUNFILES=unfiles.nsh -DOUTFILE=setup.exe windows-installer.nsi
;
; STAGE is the zip's folder (the programs, DLLs, plugins and licences);
; FILES and UNFILES list its files, to install and to remove (made by
; windows.sh from the folder, so that the uninstaller removes what was
; installed and nothing else).
;
; Installs for the current user (the default, into
; %LOCALAPPDATA%\Programs\Veltrin, no administrator needed) or for every
; user of the computer (into Program Files; /AllUsers on the command line,
; or chosen on the first page). Adds Start menu entries for Veltrin and the
; font window, an entry in Apps and Features with the uninstaller, "Open
; with" entries (OpenWithProgids: the default program stays as it was) for
; the picture and font types Veltrin reads, none for .txt, and, when asked
; (the page's check box or /AddToPath), the folder of veltrin-data.exe on
; the PATH of the user (or of every user).
;
; Silent: setup.exe /S [/AllUsers] [/AddToPath] [/D=FOLDER]; the
; uninstaller: "Uninstall Veltrin.exe" /S.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel highest
ManifestDPIAware true

!include "MUI2.nsh"
!include "nsDialogs.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "WordFunc.nsh"
!include "WinMessages.nsh"

!define PRODUCT "Veltrin"
!define PUBLISHER "Veltrin authors"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Veltrin"
!define UNINSTALLER "Uninstall Veltrin.exe"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Veltrin"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "Copyright (C) ${YEAR} ${PUBLISHER}, MIT License"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

Var AllUsers
Var AddToPath
Var JustMeButton
Var EveryoneButton
Var PathBox

!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
Page custom ScopePage ScopePageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The shell's context and the default folder for the chosen scope.
!macro UseScope
  ${If} $AllUsers == 1
    SetShellVarContext all
    StrCpy $INSTDIR "$PROGRAMFILES64\Veltrin"
  ${Else}
    SetShellVarContext current
    StrCpy $INSTDIR "$LOCALAPPDATA\Programs\Veltrin"
  ${EndIf}
!macroend

Function .onInit
  StrCpy $AllUsers 0
  StrCpy $AddToPath 0
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/AllUsers" $R1
  ${IfNot} ${Errors}
    StrCpy $AllUsers 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/AddToPath" $R1
  ${IfNot} ${Errors}
    StrCpy $AddToPath 1
  ${EndIf}
  ; /D= on the command line sets INSTDIR before .onInit; keep it (compared
  ; while the context is still the current user's, as InstallDir was made).
  SetShellVarContext current
  StrCpy $R2 ""
  ${If} $INSTDIR != "$LOCALAPPDATA\Programs\Veltrin"
    StrCpy $R2 $INSTDIR
  ${EndIf}
  !insertmacro UseScope
  ${If} $R2 != ""
    StrCpy $INSTDIR $R2
  ${EndIf}
  ${If} $AllUsers == 1
    UserInfo::GetAccountType
    Pop $R3
    ${If} $R3 != "Admin"
      MessageBox MB_ICONSTOP "Installing for every user needs an administrator's rights." /SD IDOK
      Abort
    ${EndIf}
  ${EndIf}
FunctionEnd

Function ScopePage
  !insertmacro MUI_HEADER_TEXT "Installation Scope" "Choose who can use ${PRODUCT} on this computer."
  nsDialogs::Create 1018
  Pop $R0
  ${NSD_CreateRadioButton} 0 0 100% 12u "Only for &me (no administrator needed)"
  Pop $JustMeButton
  ${NSD_CreateRadioButton} 0 16u 100% 12u "For &everyone who uses this computer"
  Pop $EveryoneButton
  UserInfo::GetAccountType
  Pop $R1
  ${If} $R1 != "Admin"
    EnableWindow $EveryoneButton 0
  ${EndIf}
  ${If} $AllUsers == 1
    ${NSD_Check} $EveryoneButton
  ${Else}
    ${NSD_Check} $JustMeButton
  ${EndIf}
  ${NSD_CreateCheckBox} 0 40u 100% 12u "Add veltrin-data to the &PATH (for the command prompt)"
  Pop $PathBox
  ${If} $AddToPath == 1
    ${NSD_Check} $PathBox
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function ScopePageLeave
  ${NSD_GetState} $EveryoneButton $R0
  ${If} $R0 == ${BST_CHECKED}
    StrCpy $AllUsers 1
  ${Else}
    StrCpy $AllUsers 0
  ${EndIf}
  ${NSD_GetState} $PathBox $R0
  ${If} $R0 == ${BST_CHECKED}
    StrCpy $AddToPath 1
  ${Else}
    StrCpy $AddToPath 0
  ${EndIf}
  !insertmacro UseScope
FunctionEnd

; "Open with" for one extension: the ProgID among the extension's
; OpenWithProgids, and the type among the program's SupportedTypes. The
; extension's default value (its default program) is not touched.
!macro OpenWith EXT PROGID
  WriteRegStr SHCTX "Software\Classes\.${EXT}\OpenWithProgids" "${PROGID}" ""
  WriteRegStr SHCTX "Software\Classes\Applications\Veltrin.exe\SupportedTypes" ".${EXT}" ""
!macroend
!macro UnOpenWith EXT PROGID
  DeleteRegValue SHCTX "Software\Classes\.${EXT}\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty SHCTX "Software\Classes\.${EXT}\OpenWithProgids"
  DeleteRegKey /ifempty SHCTX "Software\Classes\.${EXT}"
!macroend

; The PATH of the scope: HKCU\Environment or the system's.
!macro PathKey ROOT KEY
  ${If} $AllUsers == 1
    StrCpy ${ROOT} HKLM
    StrCpy ${KEY} "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"
  ${Else}
    StrCpy ${ROOT} HKCU
    StrCpy ${KEY} "Environment"
  ${EndIf}
!macroend

Section "Veltrin"
  SetOutPath "$INSTDIR"
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  ; What the uninstaller needs to know: the scope and whether PATH was set.
  WriteRegStr SHCTX "Software\Veltrin" "InstallDir" "$INSTDIR"
  WriteRegDWORD SHCTX "Software\Veltrin" "AllUsers" $AllUsers
  WriteRegDWORD SHCTX "Software\Veltrin" "AddedToPath" $AddToPath

  SetOutPath "$INSTDIR"
  CreateShortCut "$SMPROGRAMS\Veltrin.lnk" "$INSTDIR\Veltrin.exe" "" "$INSTDIR\Veltrin.exe" 0 \
    SW_SHOWNORMAL "" "Design a pair of 16 x 32 glyphs and turn them into data text"
  CreateShortCut "$SMPROGRAMS\Veltrin Font Window.lnk" "$INSTDIR\Veltrin.exe" "--font" \
    "$INSTDIR\Veltrin.exe" 0 SW_SHOWNORMAL "" "Open Veltrin's font window alone"

  ; Apps and Features.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Veltrin.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $R0 $R1 $R2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $R0

  ; The program and its two kinds of file, for "Open with".
  WriteRegStr SHCTX "Software\Classes\Applications\Veltrin.exe" "FriendlyAppName" "${PRODUCT}"
  WriteRegStr SHCTX "Software\Classes\Applications\Veltrin.exe\shell\open\command" "" '"$INSTDIR\Veltrin.exe" "%1"'
  WriteRegStr SHCTX "Software\Classes\Veltrin.Picture" "" "Picture (Veltrin)"
  WriteRegStr SHCTX "Software\Classes\Veltrin.Picture\DefaultIcon" "" "$INSTDIR\Veltrin.exe,0"
  WriteRegStr SHCTX "Software\Classes\Veltrin.Picture\shell\open" "FriendlyAppName" "${PRODUCT}"
  WriteRegStr SHCTX "Software\Classes\Veltrin.Picture\shell\open\command" "" '"$INSTDIR\Veltrin.exe" "%1"'
  WriteRegStr SHCTX "Software\Classes\Veltrin.Font" "" "Font (Veltrin Font Window)"
  WriteRegStr SHCTX "Software\Classes\Veltrin.Font\DefaultIcon" "" "$INSTDIR\Veltrin.exe,0"
  WriteRegStr SHCTX "Software\Classes\Veltrin.Font\shell\open" "FriendlyAppName" "Veltrin Font Window"
  WriteRegStr SHCTX "Software\Classes\Veltrin.Font\shell\open\command" "" '"$INSTDIR\Veltrin.exe" --font "%1"'
  !include "${OPENWITH}"

  ${If} $AddToPath == 1
    !insertmacro PathKey $R0 $R1
    ${If} $R0 == HKLM
      ReadRegStr $R2 HKLM $R1 "Path"
    ${Else}
      ReadRegStr $R2 HKCU $R1 "Path"
    ${EndIf}
    ${WordFind} "$R2" ";" "E/$INSTDIR" $R3
    ${If} ${Errors}
      ${If} $R2 == ""
        StrCpy $R2 "$INSTDIR"
      ${Else}
        StrCpy $R2 "$R2;$INSTDIR"
      ${EndIf}
      ${If} $R0 == HKLM
        WriteRegExpandStr HKLM $R1 "Path" "$R2"
      ${Else}
        WriteRegExpandStr HKCU $R1 "Path" "$R2"
      ${EndIf}
      SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
    ${EndIf}
  ${EndIf}
SectionEnd

Function un.onInit
  ; The scope the installer used: per machine when its record is there.
  ReadRegDWORD $AllUsers HKLM "Software\Veltrin" "AllUsers"
  ReadRegStr $R0 HKLM "Software\Veltrin" "InstallDir"
  ${If} $AllUsers == 1
  ${AndIf} $R0 == $INSTDIR
    SetShellVarContext all
  ${Else}
    StrCpy $AllUsers 0
    SetShellVarContext current
  ${EndIf}
  ReadRegDWORD $AddToPath SHCTX "Software\Veltrin" "AddedToPath"
FunctionEnd

Section "Uninstall"
  !include "${UNFILES}"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\Veltrin.lnk"
  Delete "$SMPROGRAMS\Veltrin Font Window.lnk"

  !include "${UNOPENWITH}"
  DeleteRegKey SHCTX "Software\Classes\Applications\Veltrin.exe"
  DeleteRegKey SHCTX "Software\Classes\Veltrin.Picture"
  DeleteRegKey SHCTX "Software\Classes\Veltrin.Font"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"

  ${If} $AddToPath == 1
    !insertmacro PathKey $R0 $R1
    ${If} $R0 == HKLM
      ReadRegStr $R2 HKLM $R1 "Path"
    ${Else}
      ReadRegStr $R2 HKCU $R1 "Path"
    ${EndIf}
    ${WordReplace} "$R2" ";$INSTDIR" "" "+" $R2
    ${WordReplace} "$R2" "$INSTDIR;" "" "+" $R2
    ${If} $R2 == "$INSTDIR"
      StrCpy $R2 ""
    ${EndIf}
    ${If} $R0 == HKLM
      WriteRegExpandStr HKLM $R1 "Path" "$R2"
    ${ElseIf} $R2 == ""
      DeleteRegValue HKCU $R1 "Path"
    ${Else}
      WriteRegExpandStr HKCU $R1 "Path" "$R2"
    ${EndIf}
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
  ${EndIf}
  DeleteRegKey SHCTX "Software\Veltrin"
SectionEnd
