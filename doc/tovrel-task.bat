@echo off
rem tovrel-task.bat: the newest nodelist from the inbox into the node
rem directory, for a scheduled task (see README.txt, "A scheduled task").
rem Set MASK and DEST below, or give them as the first two arguments:
rem     tovrel-task.bat C:\FIDO\MAIL\IN\NODELIST.* C:\FIDO\NODE
rem (in double quotes where a path holds a blank or an &). Give DEST without
rem a backslash at its end: "C:\FIDO\NODE\" would reach tovrel with a double
rem quote in it, which it refuses.
rem Each run adds its screen and its result to tovrel-task.log beside this
rem file, and ends with tovrel's errorlevel, which the Task Scheduler shows
rem as the task's last result.
setlocal
set "MASK=C:\FIDO\MAIL\IN\NODELIST.*"
set "DEST=C:\FIDO\NODE"
if not "%~1"=="" set "MASK=%~1"
if not "%~2"=="" set "DEST=%~2"
set "LOG=%~dp0tovrel-task.log"

rem A scheduled task does not see the drive letters mapped at logon (NET USE,
rem Explorer): where MASK or DEST is on such a drive, map it here, say
rem     net use N: \\SERVER\FIDO /persistent:no
rem and test the batch file with the task's own account.

echo ---- %DATE% %TIME% >>"%LOG%"
"%~dp0tovrel.exe" "%MASK%" "%DEST%" -r >>"%LOG%"
set RESULT=%ERRORLEVEL%
if "%RESULT%"=="0" echo New nodelist in place.>>"%LOG%"
if "%RESULT%"=="2" echo Nodelist already current.>>"%LOG%"
if "%RESULT%"=="3" echo No nodelist in the inbox.>>"%LOG%"
if %RESULT% GEQ 4 echo Nodelist not copied! Errorlevel %RESULT%.>>"%LOG%"
exit /b %RESULT%
