; CUT.COM /C copy SOURCE DESTINATION - a command processor for the FreeDOS
; test whose copy fails half-way: it writes one byte of the copy to
; D:\NODE\NODELIST.282, as a full disk or a reset leaves a copy cut short,
; and ends with errorlevel 1. Its tail is not read: the rows that use it
; copy that file.
bits 16
org 0x100
  mov dx, target
  xor cx, cx
  mov ah, 0x3c               ; create, or truncate
  int 0x21
  jc fail
  mov bx, ax
  mov dx, part
  mov cx, 1
  mov ah, 0x40
  int 0x21
  jc fail
  mov ah, 0x3e
  int 0x21
  mov ax, 0x4c01
  int 0x21
fail:
  mov ax, 0x4cff
  int 0x21

target: db 'D:\NODE\NODELIST.282', 0
part: db '2'
