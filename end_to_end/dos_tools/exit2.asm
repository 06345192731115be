; A program that does nothing and ends at once with errorlevel 2, as
; TOVREL.COM ends when the destination holds the newest file already: the
; DOS benchmark must refuse to time it in TOVREL.COM's place.
bits 16
org 0x100
  mov ax, 0x4c02
  int 0x21
