// The quick manual's slides. The pictures are captures of the program's own
// screens (`make manual-pictures`); a slide whose `image` is empty shows its
// icon instead.

export interface ManualSlide {
  image: string
  alt: string
  icon: string
  title: string
  description: string
}

export const MANUAL_SLIDES: readonly ManualSlide[] = [
  {
    image: '/login_example.png',
    alt: 'Tela de login do Obrivo',
    icon: 'sign-in',
    title: 'Acesso ao sistema',
    description:
      'Entre com seu usuário e senha. O acesso é restrito: não há autocadastro — as contas são criadas por um administrador. Você pode alternar entre tema claro e escuro aqui mesmo.',
  },
  {
    image: '/projetos_example.png',
    alt: 'Lista de projetos em andamento',
    icon: 'folder',
    title: 'Projetos',
    description:
      'A tela inicial lista os projetos em andamento. Cada projeto mostra o progresso em porcentagem, calculado pelo peso das etapas concluídas. Clique em um projeto para abri-lo.',
  },
  {
    image: '/steps_example.png',
    alt: 'Etapas de um projeto com peso e status',
    icon: 'list-check',
    title: 'Etapas e progresso',
    description:
      'O trabalho é dividido em etapas, cada uma com um peso de 1 a 5 e um status (A fazer, Em andamento ou Concluída). O progresso do projeto avança conforme as etapas de maior peso são concluídas.',
  },
  {
    image: '/kanbam_example.png',
    alt: 'Quadro Kanban com três colunas',
    icon: 'th-large',
    title: 'Quadro Kanban',
    description:
      'Arraste as etapas entre as colunas (A fazer → Em andamento → Concluída) para mudar o status. Use a busca no topo para encontrar uma etapa pelo nome. A barra mostra o progresso geral.',
  },
  {
    image: '/gantt_example.png',
    alt: 'Visualização em linha do tempo (Gantt)',
    icon: 'chart-bar',
    title: 'Linha do tempo (Gantt)',
    description:
      'Planeje início e fim de cada etapa e visualize tudo numa linha do tempo. As etapas ganham uma borda colorida conforme o prazo: verde (no prazo), amarelo (atenção) e vermelho (urgente/vencido).',
  },
  {
    image: '/templates_example.png',
    alt: 'Templates reutilizáveis de etapas',
    icon: 'clone',
    title: 'Templates',
    description:
      'Crie modelos reutilizáveis de etapas e gere novos projetos a partir deles. Ao instanciar um template, todas as etapas são copiadas para o projeto já prontas para o planejamento.',
  },
  {
    image: '/cliente_example.png',
    alt: 'Cadastro de clientes',
    icon: 'building',
    title: 'Clientes',
    description:
      'Cadastre clientes com nome, documento (CPF ou CNPJ, validados automaticamente) e e-mail. Um projeto pode ser vinculado a um cliente e a um número de nota fiscal.',
  },
  {
    image: '/concluido_example.png',
    alt: 'Lista de projetos concluídos',
    icon: 'check-circle',
    title: 'Projetos concluídos',
    description:
      'Quando todas as etapas de um projeto ficam concluídas, ele sai da lista de projetos em andamento e vai para a aba Concluídos (disponível ao administrador), onde pode ser buscado por nome, cliente ou nota fiscal.',
  },
  {
    image: '/user_example.png',
    alt: 'Diferença entre perfil administrador e comum',
    icon: 'users',
    title: 'Perfis de acesso',
    description:
      'Há dois perfis. O Comum acompanha e movimenta etapas (muda status e reordena). O Administrador faz tudo: cria projetos, etapas, templates, clientes e usuários, e edita títulos, pesos e datas.',
  },
  {
    image: '/teclado_example.png',
    alt: 'Etapa levantada pelo teclado no quadro Kanban e aviso com o botão Desfazer',
    icon: 'undo',
    title: 'Desfazer e teclado',
    description:
      'Cada alteração numa etapa mostra um aviso com o botão Desfazer; Ctrl+Z desfaz a última e Ctrl+Shift+Z (ou Ctrl+Y) a refaz. No Kanban e nos templates, Espaço levanta a etapa em foco, as setas a movem, Espaço solta e Esc cancela. No Gantt, as setas movem a barra em foco um dia (com Shift, só o fim) e Ctrl + / Ctrl − mudam a escala. F1 abre este manual.',
  },
]
