; TICKS.COM - writes the BIOS tick count (the timer's 18.2 ticks a second
; since midnight, a dword at 0040:006C) to standard output in decimal, for
; the DOS benchmark to time the commands between two of its lines.
bits 16
org 0x100
  push ds
  mov ax, 0x40
  mov ds, ax
  cli
  mov ax, [0x6c]
  mov dx, [0x6e]
  sti
  pop ds
  ; Digits from the lowest up, each of DX:AX divided by 10 in two steps.
  mov di, digits_end
  mov bx, 10
.digit:
  mov cx, ax
  mov ax, dx
  xor dx, dx
  div bx
  xchg ax, cx
  div bx
  add dl, '0'
  dec di
  mov [di], dl
  mov dx, cx
  or cx, ax
  jnz .digit
  mov dx, di
  mov cx, line_end
  sub cx, di
  mov bx, 1
  mov ah, 0x40
  int 0x21
  mov ax, 0x4c00
  int 0x21

digits: times 10 db 0
digits_end:
  db 13, 10
line_end:
