; The Windows installer of the Quillmoor launcher, built by
; tools/windows-package.sh, which passes in what changes from build to build:
;   makensis -DVERSION=x.y.z -DEXE=<quillmoor-launcher.exe>
;            -DREADME=<README.txt> -DOUTFILE=<setup.exe> [-DICON=<.ico>]
;            quillmoor-launcher.nsi
;
; It installs for all users into Program Files (the 64-bit one: the program
; is a 64-bit build), so it asks for administrator rights; the program itself
; asks for none (its manifest says asInvoker) and runs as the player.
; Uninstalling removes exactly what was installed. The player's settings file
; lives elsewhere (under ProgramData or LocalAppData, written by the game) and
; is never touched: uninstalling the launcher must not cost anyone their key
; bindings.
;
; /S installs or uninstalls without a window; /D=<folder> (last on the
; command line) picks the folder.

!ifndef VERSION
  !error "VERSION is not defined: build with tools/windows-package.sh"
!endif
!ifndef EXE
  !error "EXE is not defined: build with tools/windows-package.sh"
!endif
!ifndef README
  !error "README is not defined: build with tools/windows-package.sh"
!endif
!ifndef OUTFILE
  !error "OUTFILE is not defined: build with tools/windows-package.sh"
!endif

Unicode true
; A 64-bit installer: $PROGRAMFILES64 is then "Program Files" and the
; registry is the 64-bit view, where Windows looks for a 64-bit program.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel admin

!define PRODUCT "Quillmoor launcher"
!define PUBLISHER "The Quillmoor launcher authors"
!define PROGRAM "quillmoor-launcher.exe"
!define UNINSTALLER "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\QuillmoorLauncher"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
; Installing again goes where the first install went.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; No "run now" box on the last page: started from here the launcher would
; inherit the installer's administrator rights, and a settings file it then
; created would belong to the administrator, not the player.
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

!macro RequireAdministrator
  ; Rights are asked for in the manifest, but with UAC off, or started by
  ; a tool that ignores manifests, the process may still lack them; writing
  ; to Program Files would then fail halfway.
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "admin"
    MessageBox MB_ICONSTOP|MB_OK "${PRODUCT} must be installed and uninstalled by an administrator." /SD IDOK
    ; ERROR_ELEVATION_REQUIRED, for whoever ran it silently.
    SetErrorLevel 740
    Quit
  ${EndIf}
  ; The shortcut is every user's, like the program.
  SetShellVarContext all
!macroend

!macro RemoveRunningProgramFirst
  ; A running program cannot be deleted or overwritten. Left to the end, that
  ; would leave a half-done job: an update with an old program, or an
  ; uninstall that removed the shortcut and the Apps & features entry but
  ; not the program. So the program goes first, and nothing else happens
  ; unless it went. (A program that is not there is no error.)
  ClearErrors
  Delete "$INSTDIR\${PROGRAM}"
  ${If} ${Errors}
    MessageBox MB_ICONSTOP|MB_OK "$INSTDIR\${PROGRAM} could not be removed: is ${PRODUCT} still running?$\r$\nClose it, then try again." /SD IDOK
    ; ERROR_SHARING_VIOLATION, for whoever ran it silently.
    SetErrorLevel 32
    Abort
  ${EndIf}
!macroend

Function .onInit
  !insertmacro RequireAdministrator
FunctionEnd

Function un.onInit
  !insertmacro RequireAdministrator
FunctionEnd

Section "${PRODUCT}" SecProgram
  SectionIn RO
  !insertmacro RemoveRunningProgramFirst
  SetOutPath "$INSTDIR"
  File "/oname=${PROGRAM}" "${EXE}"
  File "/oname=README.txt" "${README}"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  ; The working folder is the install folder; the icon is the program's own.
  CreateShortcut "${SHORTCUT}" "$INSTDIR\${PROGRAM}" "" "$INSTDIR\${PROGRAM}" 0 \
    SW_SHOWNORMAL "" "Edit the settings of Quillmoor"

  ; Apps & features (Programs and Features): the entry that uninstalls.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\${PROGRAM}",0'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  ; There is nothing to modify or repair: one program, no optional parts.
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KiB, as Windows reads it: what the folder holds now, uninstaller
  ; included.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  !insertmacro RemoveRunningProgramFirst
  ; File by file, not the whole folder: had someone installed into a folder
  ; that holds other things, those must survive.
  Delete "$INSTDIR\README.txt"
  ; This is a copy of the uninstaller, which the one in the folder started
  ; before it ended; that one may take a moment to end (under Wine, on a
  ; busy machine, seconds), and until then it cannot be deleted.
  StrCpy $R9 0
  ${Do}
    ClearErrors
    Delete "$INSTDIR\${UNINSTALLER}"
    ${IfNot} ${Errors}
      ${Break}
    ${EndIf}
    IntOp $R9 $R9 + 1
    ${If} $R9 >= 100
      ${Break}
    ${EndIf}
    Sleep 100
  ${Loop}
  ; Only when empty, for the same reason.
  RMDir "$INSTDIR"
  Delete "${SHORTCUT}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
