; TOVDEV.SYS: a character device named TOVDEV that CONFIG.SYS loads, so
; that the kernel's device chain holds a device that DOS itself does not
; reserve. It reads as empty and takes whatever is written to it.
bits 16
org 0
  dd -1                 ; the next header: the kernel links it in
  dw 0x8000             ; a character device
  dw strategy
  dw interrupt
  db "TOVDEV  "

request: dd 0

; The kernel hands the request header in ES:BX first, then calls interrupt.
strategy:
  mov [cs:request], bx
  mov [cs:request + 2], es
  retf

interrupt:
  push ax
  push bx
  push es
  les bx, [cs:request]
  mov al, [es:bx + 2]   ; the command
  mov word [es:bx + 3], 0x0100  ; done
  cmp al, 0             ; init: the driver ends at `end`
  jne .read
  mov word [es:bx + 14], end
  mov [es:bx + 16], cs
  jmp .out
.read:
  cmp al, 4             ; input: nothing
  jne .peek
  mov word [es:bx + 18], 0
  jmp .out
.peek:
  cmp al, 5             ; nondestructive input: busy, no character
  jne .out
  mov word [es:bx + 3], 0x0300
.out:
  pop es
  pop bx
  pop ax
  retf

end:
