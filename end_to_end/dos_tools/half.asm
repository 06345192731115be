; HALF.COM /C copy SOURCE DESTINATION - a command processor for the FreeDOS
; reset test that never ends. It shows "HALF: waiting" and waits for a
; key; then it writes the first two bytes of the copy to
; D:\NODE\NODELIST.282 and shows "HALF: written". With the key "c" it
; closes that file first, with the source's stamp, as a copy that keeps
; the source's stamp would: a half copy that a later run could take for
; current. With "w" it has C:\COMMAND.COM run its tail instead, a whole
; copy that the run has not yet seen. Any other key leaves the half copy
; open. Then it spins until the machine is reset. Only "w" reads its tail:
; the test copies that file.
%include "run_program.inc"
bits 16
org 0x100
  keep_own_memory
  mov dx, waiting
  mov ah, 9
  int 0x21
  xor ah, ah                 ; a key
  int 0x16
  mov [key], al
  cmp al, 'w'
  jne .half
  mov dx, shell
  exec_program
  jc fail
  jmp .written

.half:
  mov dx, source
  mov ax, 0x3d00
  int 0x21
  jc fail
  mov bx, ax
  mov ax, 0x5700             ; its stamp
  int 0x21
  mov [time], cx
  mov [date], dx
  mov ah, 0x3e
  int 0x21

  mov dx, target
  xor cx, cx
  mov ah, 0x3c               ; create, or truncate
  int 0x21
  jc fail
  mov bx, ax
  mov dx, part
  mov cx, 2
  mov ah, 0x40
  int 0x21
  jc fail
  cmp byte [key], 'c'
  jne .written
  mov cx, [time]
  mov dx, [date]
  mov ax, 0x5701
  int 0x21
  mov ah, 0x3e
  int 0x21
.written:
  mov dx, written
  mov ah, 9
  int 0x21
  sti
.spin:
  hlt
  jmp .spin
fail:
  mov dx, failed
  mov ah, 9
  int 0x21
  mov ax, 0x4cff
  int 0x21

waiting: db 13, 10, 'HALF: waiting', 13, 10, '$'
written: db 'HALF: written', 13, 10, '$'
failed: db 'HALF: failed', 13, 10, '$'
source: db 'D:\MAIL\IN\NODELIST.282', 0
target: db 'D:\NODE\NODELIST.282', 0
part: db '28'
key: db 0
time: dw 0
date: dw 0
  own_tail_block
shell: db 'C:\COMMAND.COM', 0
  times 256 db 0
stack_top:
image_end:
