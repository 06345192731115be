@echo off
rem tovrel-task.bat: the newest nodelist from the inbox into the node
rem directory, or the newest file of any MASK into DEST, for a scheduled
rem task (see README.txt, "A scheduled task"). Give MASK, DEST and, to
rem purge, -r as its arguments, in the task's line:
rem     tovrel-task.bat C:\FIDO\MAIL\IN\NODELIST.* C:\FIDO\NODE -r
rem or set them below and give none. Quote a path that holds a blank or an
rem &, and give DEST without a backslash at its end: "C:\FIDO\NODE\" would
rem reach tovrel with a double quote in it, which it refuses.
rem -r deletes, before the copy, EVERY file of DEST that matches MASK's name
rem part: for NODELIST.* the older nodelists, for *.* every file of DEST.
rem Without it nothing is deleted. Nothing but -r (or -R) may stand third.
rem Each run adds its screen and its result to tovrel-task.log beside this
rem file, and ends with tovrel's errorlevel, which the Task Scheduler shows
rem as the task's last result. A log that has reached 1 MB is first renamed
rem tovrel-task.old (replacing the one before), so the two hold the last
rem few thousand runs and no more.
setlocal
set "MASK=C:\FIDO\MAIL\IN\NODELIST.*"
set "DEST=C:\FIDO\NODE"
set "PURGE="
if not "%~1"=="" set "MASK=%~1"
if not "%~2"=="" set "DEST=%~2"
rem Given arguments, the task's line alone says whether to purge.
if not "%~1"=="" set "PURGE=%~3"
set "LOG=%~dp0tovrel-task.log"

rem A scheduled task does not see the drive letters mapped at logon (NET USE,
rem Explorer): where MASK or DEST is on such a drive, map it here, say
rem     net use N: \\SERVER\FIDO /persistent:no
rem and test the batch file with the task's own account.

if exist "%LOG%" for %%L in ("%LOG%") do if %%~zL GEQ 1048576 move /y "%LOG%" "%~dp0tovrel-task.old" >nul
echo ---- %DATE% %TIME% >>"%LOG%"
if "%PURGE%"=="" goto run
if /i "%PURGE%"=="-r" goto run
echo The third argument may only be -r, to purge: nothing was run.>>"%LOG%"
exit /b 1
:run
"%~dp0tovrel.exe" "%MASK%" "%DEST%" %PURGE% >>"%LOG%"
set RESULT=%ERRORLEVEL%
if "%RESULT%"=="0" echo New nodelist in place.>>"%LOG%"
if "%RESULT%"=="2" echo Nodelist already current.>>"%LOG%"
if "%RESULT%"=="3" echo No nodelist in the inbox.>>"%LOG%"
if %RESULT% GEQ 4 echo Nodelist not copied! Errorlevel %RESULT%.>>"%LOG%"
exit /b %RESULT%
